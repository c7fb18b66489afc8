#include "cli/model_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/view_options.h"
#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "engine/mass.h"
#include "geometry/vec.h"
#include "tests/support/python_check.h"
#include "tests/support/temp_dir.h"
#include "tools/cadstub/sample_views.h"

namespace kavex {
namespace {

const std::string kSamples = std::string(KAVEX_SOURCE_DIR) + "/samples/";
const std::filesystem::path kBuildings =
    std::filesystem::path(KAVEX_SHARED_DIR) / "buildings" / "plateau";

class ModelTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    stdoutText.clear();
    stderrText.clear();
    return RunModel(args, stdoutText, stderrText);
  }

  // The sample house's views as samples/views.tsv places them.
  std::vector<std::string> House() const {
    std::vector<std::string> args;
    for (const SampleView& v : ReadSampleViews(kSamples)) {
      const std::string distance = v.view == "plan" ? "-height" : "-distance";
      args.insert(args.end(), {"--" + v.view, kSamples + v.file, "--" + v.view + "-base", v.base,
                               "--" + v.view + distance, v.distance});
    }
    return args;
  }

  // Runs `model` on the sample house into `out`; its printed volume.
  double ModelHouse() {
    std::vector<std::string> args = House();
    args.insert(args.end(), {"--out", out});
    EXPECT_EQ(Run(args), 0) << stderrText;
    EXPECT_EQ(stderrText, "");
    return PrintedVolume();
  }

  // A surveyed building run through `model`.
  struct Modelled {
    std::string name;
    double hull = 0;  // hull_volume_mm3 of buildings.tsv
    std::vector<std::string> args;
    std::string file;   // the DXF file written
    double volume = 0;  // as printed
  };
  // Each building of buildings.tsv run through `model` into the folder.
  std::vector<Modelled> ModelBuildings() {
    std::vector<Modelled> out;
    std::ifstream tsv(kBuildings / "buildings.tsv");
    std::string line;
    EXPECT_TRUE(std::getline(tsv, line));
    while (std::getline(tsv, line)) {
      std::vector<std::string> f;
      std::istringstream row(line);
      for (std::string field; std::getline(row, field, '\t');) f.push_back(field);
      if (f.size() < 6) {
        ADD_FAILURE() << "buildings.tsv: " << line;
        continue;
      }
      Modelled m;
      m.name = f[0];
      m.hull = std::stod(f[5]);
      m.file = PathToUtf8(dir / (m.name + ".dxf"));
      const auto view = [&](const char* suffix) {
        return PathToUtf8(kBuildings / (m.name + suffix));
      };
      m.args = {"--right", view("-front.dxf"), "--left", view("-side.dxf"),
                "--plan",  view("-plan.dxf"),  "--out",  m.file};
      EXPECT_EQ(Run(m.args), 0) << m.name << ": " << stderrText;
      m.volume = PrintedVolume();
      out.push_back(std::move(m));
    }
    return out;
  }

  // The volume of "faces F volume V".
  double PrintedVolume() const {
    std::size_t faces = 0;
    double volume = 0;
    EXPECT_EQ(std::sscanf(stdoutText.c_str(), "faces %zu volume %lf", &faces, &volume), 2)
        << stdoutText;
    return volume;
  }

  const test::TempDir tempDir{"kavex model テスト "};
  const std::filesystem::path& dir = tempDir.path();
  const std::string out = PathToUtf8(dir / "家.dxf");
  std::string stdoutText, stderrText;
};

Vec3 V(const TAcadPoint& p) {
  return Vec3{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

TEST_F(ModelTest, TheHouseAsFacesThatReadBack) {
  const double volume = ModelHouse();
  // The program's own reader: 3DFACEs on MASS enclosing that volume.
  DxfModel dxf;
  ASSERT_EQ(ReadDxfFile(dxf, PathFromUtf8(out)).status, DxfReadStatus::Complete);
  ASSERT_FALSE(dxf.EntFaces.empty());
  EXPECT_TRUE(dxf.EntLines.empty());
  double six = 0;
  for (const TFaceBlk& f : dxf.EntFaces) {
    EXPECT_EQ(f.layer, "MASS");
    EXPECT_EQ(f.count, 4);  // group 13 is always there; a triangle repeats its third corner
    const bool triangle = V(f.pt[3]) == V(f.pt[2]);
    for (int k = 1; k + 1 < (triangle ? 3 : 4); ++k)
      six += Dot(V(f.pt[0]), Cross(V(f.pt[static_cast<std::size_t>(k)]),
                                   V(f.pt[static_cast<std::size_t>(k) + 1])));
  }
  EXPECT_NEAR(six / 6, volume, volume * 1e-8);
  // The house: 8000 x 6000, walls 3000, ridge 4500, its roof's ends cut
  // back as the right elevation draws them.
  EXPECT_GT(volume, 8000.0 * 6000 * 3000);
  EXPECT_LT(volume, 8000.0 * 6000 * 3750);
}

// ezdxf reads the file: it audits clean, the faces close, outward, round
// the same volume (tests/cli/check_model.py).
TEST_F(ModelTest, TheHouseAsEzdxfReadsIt) {
  if (const auto missing = test::PythonMissing({"ezdxf"})) GTEST_SKIP() << *missing;
  const double volume = ModelHouse();
  std::ostringstream arg;
  arg.precision(17);
  arg << out << '=' << volume;
  const test::PythonRun run =
      test::RunPython(std::string(KAVEX_SOURCE_DIR) + "/tests/cli/check_model.py", {arg.str()});
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(ModelTest, ViewsThatMakeNoMassSayWhy) {
  const std::string right = kSamples + "house-right.dxf", left = kSamples + "house-left.dxf";
  // A view made of a single line: it encloses nothing.
  const std::string line = PathToUtf8(
      tempDir.Write("line.dxf",
                    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n"
                    "100\n 21\n0\n 31\n0\n  0\nENDSEC\n  0\nEOF\n"));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--right", right, "--right-base", "10000,20000", "--left", left, "--left-base",
        "30000,20000"},
       "the plan holds no lines"},
      {{"--right", right, "--right-base", "10000,20000", "--left", left, "--left-base",
        "30000,20000", "--plan", line},
       "the plan has no closed outline (its lines enclose nothing)"},
      // Every view at its drawing's own origin: the house's elevations
      // stand 10000 and more away from its plan.
      {{"--right", right, "--left", left, "--plan", kSamples + "house-plan.dxf"},
       "the outlines of the three views have no solid in common"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", out});
    EXPECT_EQ(Run(args), 2) << c.message;
    EXPECT_EQ(stderrText, "kavex-cli model: no mass: " + c.message + "; nothing written\n");
    EXPECT_EQ(stdoutText, "");
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(out)));
  }
}

TEST_F(ModelTest, BadInput) {
  const std::string right = kSamples + "house-right.dxf";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--right", right}, "--out FILE.dxf is required"},
      {{"--out", out}, "no view given: --right, --left and --plan FILE"},
      {{"--right", right, "--out", out, "--camera", "1,2,3"}, "unknown option --camera"},
      {{"--right", right, "--right-base", "x", "--out", out},
       "--right-base needs a point X,Y or X,Y,Z, not \"x\""},
      {{"--right", right, "--out"}, "--out needs a file name"},
      {{"--right", right, "--out", PathToUtf8(dir)},
       PathToUtf8(dir) + " is a folder, not a file to write"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.message;
    EXPECT_EQ(stderrText, "kavex-cli model: " + c.message + "\n");
  }
  // A file that is not there, and one that does not read.
  std::vector<std::string> args = House();
  args.insert(args.end(), {"--plan", PathToUtf8(dir / "missing.dxf"), "--out", out});
  EXPECT_EQ(Run(args), 2);
  const std::string broken =
      PathToUtf8(tempDir.Write("broken.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1,5\n"));
  args = House();
  args.insert(args.end(), {"--plan", broken, "--out", out});
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(stderrText.find("kavex-cli model: read error in " + broken), std::string::npos)
      << stderrText;
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(out)));
  // Nowhere to write.
  args = House();
  args.insert(args.end(), {"--out", PathToUtf8(dir / "no such folder" / "x.dxf")});
  EXPECT_EQ(Run(args), 2);
  EXPECT_NE(stderrText.find("cannot write"), std::string::npos) << stderrText;
}

// The surveyed buildings of ../shared (PLATEAU, CC BY 4.0, 出典：国土交通省
// PLATEAU): each one's mass within 0.5 % of the visual hull's volume that
// was worked out independently of this program (buildings.tsv,
// hull_volume_mm3). Prints a table: the building, the hull's volume, the
// mass's, their difference, the faces, the time of BuildMass.
#define SKIP_WITHOUT_BUILDINGS()                            \
  if (!std::filesystem::is_directory(kBuildings))           \
  GTEST_SKIP() << "no buildings at " << kBuildings.string() \
               << " (the shared folder beside the project)"

TEST_F(ModelTest, SurveyedBuildingsMatchTheirHulls) {
  SKIP_WITHOUT_BUILDINGS();
  std::ostringstream table;
  table << "| building | hull volume (m3) | mass volume (m3) | difference | faces | BuildMass |\n"
        << "|---|---:|---:|---:|---:|---:|\n";
  const std::vector<Modelled> buildings = ModelBuildings();
  EXPECT_EQ(buildings.size(), 25u);
  for (const Modelled& m : buildings) {
    EXPECT_NEAR(m.volume, m.hull, m.hull * 0.005) << m.name;
    // The time of the mass alone, from views placed as the command places them.
    std::vector<ViewFile> files;
    std::string problem;
    for (std::size_t i = 0; i < 6; ++i) ASSERT_TRUE(TakeViewOption(m.args, i, files, problem));
    ASSERT_EQ(problem, "");
    ThreeViews views;
    std::string err;
    ASSERT_EQ(PlaceViewFiles("model", files, views, err), 0) << err;
    const auto t0 = std::chrono::steady_clock::now();
    const MassResult r = BuildMass(views);
    const auto t1 = std::chrono::steady_clock::now();
    EXPECT_TRUE(r.Ok()) << m.name;
    char cells[200];
    std::snprintf(cells, sizeof cells, "| %s | %.3f | %.3f | %+.3f %% | %zu | %.2f ms |\n",
                  m.name.c_str(), m.hull * 1e-9, m.volume * 1e-9,
                  (m.volume - m.hull) / m.hull * 100, r.mass.faces.size(),
                  std::chrono::duration<double, std::milli>(t1 - t0).count());
    table << cells;
  }
  std::cout << table.str();
}

// Every building's file as ezdxf reads it: closed, outward, the volume
// printed.
TEST_F(ModelTest, SurveyedBuildingsAsEzdxfReadsThem) {
  SKIP_WITHOUT_BUILDINGS();
  if (const auto missing = test::PythonMissing({"ezdxf"})) GTEST_SKIP() << *missing;
  std::vector<std::string> checks;
  for (const Modelled& m : ModelBuildings()) {
    std::ostringstream check;
    check.precision(17);
    check << m.file << '=' << m.volume;
    checks.push_back(check.str());
  }
  const test::PythonRun run =
      test::RunPython(std::string(KAVEX_SOURCE_DIR) + "/tests/cli/check_model.py", checks);
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace kavex
