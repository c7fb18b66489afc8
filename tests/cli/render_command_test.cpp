#include "cli/render_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "common/number_text.h"
#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "engine/projection.h"
#include "geometry/point_text.h"
#include "ui/insert_picture.h"
#include "ui/main_form.h"
#include "ui/memory_controls.h"
#include "ui/recording_canvas.h"
#include "ui/view_placement.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"
#include "tools/cadstub/sample_views.h"

namespace kavex {
namespace {

const std::string kSamples = std::string(KAVEX_SOURCE_DIR) + "/samples/";

using test::ReadFile;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t i = 0; (i = text.find(what, i)) != std::string::npos; i += what.size()) ++n;
  return n;
}

class RenderTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    stdoutText.clear();
    stderrText.clear();
    return RunRender(args, stdoutText, stderrText);
  }

  // The sample house as samples/views.tsv places it.
  std::vector<std::string> House() const {
    std::vector<std::string> args;
    for (const SampleView& v : ReadSampleViews(kSamples)) {
      const std::string distance = v.view == "plan" ? "-height" : "-distance";
      args.insert(args.end(), {"--" + v.view, kSamples + v.file, "--" + v.view + "-base", v.base,
                               "--" + v.view + distance, v.distance});
    }
    EXPECT_EQ(args.size(), 18u) << "samples/views.tsv: three views";
    args.insert(args.end(), {"--out", out});
    return args;
  }

  const test::TempDir tempDir{"kavex render テスト "};
  const std::filesystem::path& dir = tempDir.path();
  const std::string out = PathToUtf8(dir / "out.dxf");
  std::string stdoutText, stderrText;
};

TEST_F(RenderTest, TheHouseInPerspectiveAndInProjection) {
  std::vector<std::string> args = House();
  const std::string png = PathToUtf8(dir / "preview.png");
  args.insert(args.end(), {"--png", png, "--swing", "-15", "--camera", "-18000,-9000,1200"});
  ASSERT_EQ(Run(args), 0) << stderrText;
  EXPECT_EQ(stderrText, "");
  // The scale as the insert sends it: six significant figures, no exponent.
  EXPECT_TRUE(std::regex_match(stdoutText, std::regex("scale [1-9][0-9]*\\.[0-9]+\n")))
      << stdoutText;
  EXPECT_GE(stdoutText.size(), std::string("scale 123456\n").size() + 1) << stdoutText;
  const std::string file = ReadFile(PathFromUtf8(out));
  const std::size_t all = Count(file, "\r\nLINE\r\n");
  EXPECT_GT(all, 100u);
  EXPECT_EQ(file.substr(file.size() - 5), "EOF\r\n");
  const std::string pngBytes = ReadFile(PathFromUtf8(png));
  ASSERT_GT(pngBytes.size(), 8u);
  EXPECT_EQ(pngBytes.substr(1, 3), "PNG");

  // Hiding a view leaves its lines out; giving a view twice appends it.
  args = House();
  args.insert(args.end(), {"--hide", "left"});
  ASSERT_EQ(Run(args), 0);
  const std::size_t withoutLeft = Count(ReadFile(PathFromUtf8(out)), "\r\nLINE\r\n");
  EXPECT_LT(withoutLeft, all);
  args = House();
  args.insert(args.end(), {"--left", kSamples + "house-left.dxf", "--left-base", "30000,20000"});
  ASSERT_EQ(Run(args), 0);
  EXPECT_EQ(Count(ReadFile(PathFromUtf8(out)), "\r\nLINE\r\n"), all + (all - withoutLeft));

  // The projection: z = 0 everywhere, scale 1.0. (Lines seen end-on, whose
  // ends it writes alike, are not written: a few fewer than in perspective.)
  args = House();
  args.push_back("--projection");
  ASSERT_EQ(Run(args), 0);
  EXPECT_EQ(stdoutText, "scale 1.0\n");
  const std::string flat = ReadFile(PathFromUtf8(out));
  const std::size_t flatLines = Count(flat, "\r\nLINE\r\n");
  EXPECT_LE(flatLines, all);
  EXPECT_GT(flatLines, all * 9 / 10);
  EXPECT_EQ(Count(flat, " 30\r\n0\r\n") + Count(flat, " 31\r\n0\r\n"), 2 * flatLines);
}

// The numbers of a DXF file's LINE entities: every x and y of both ends
// (group codes 10, 20, 11, 21), as written.
std::vector<double> LineCoordinates(const std::string& file) {
  std::vector<double> values;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    lines.push_back(file.substr(at, end - at));
    at = end == std::string::npos ? file.size() : end + 2;
  }
  bool inLine = false;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string code = lines[i];
    if (code == "  0") inLine = lines[i + 1] == "LINE";
    if (inLine && (code == " 10" || code == " 20" || code == " 11" || code == " 21"))
      values.push_back(std::strtod(lines[i + 1].c_str(), nullptr));
  }
  return values;
}

struct Preview {
  int width = 0, height = 0;
  int aqua = 0;              // pixels of the perspective's colour
  int left = 0, right = 0;   // the columns they span
  int top = 0, bottom = 0;   // the rows
  int quarters = 0;          // quarters of the image that hold any
};

Preview ReadPreview(const std::string& pngBytes) {
  Preview p;
  int channels = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(pngBytes.data());
  unsigned char* rgb = stbi_load_from_memory(bytes, static_cast<int>(pngBytes.size()), &p.width,
                                             &p.height, &channels, 3);
  if (rgb == nullptr) return p;
  p.left = p.width;
  p.top = p.height;
  bool quarter[4] = {};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* px = rgb + 3 * (static_cast<std::size_t>(y) * p.width + x);
      if (px[0] != 0 || px[1] != 255 || px[2] != 255) continue;
      ++p.aqua;
      p.left = std::min(p.left, x);
      p.right = std::max(p.right, x);
      p.top = std::min(p.top, y);
      p.bottom = std::max(p.bottom, y);
      quarter[(2 * x / p.width) + 2 * (2 * y / p.height)] = true;
    }
  }
  stbi_image_free(rgb);
  for (const bool q : quarter) p.quarters += q;
  return p;
}

// The camera typed after double clicks on the top and the side view: the
// window's insert is the file kavex-cli render writes for that camera and
// the pan the double click turned to.
TEST_F(RenderTest, TheInsertAfterATypedCameraIsTheRenderWithThatCamera) {
  RecordingCanvas image1(kPreviewSize.width, kPreviewSize.height);
  RecordingCanvas image2(kCameraViewSize.width, kCameraViewSize.height);
  RecordingCanvas image3(kCameraViewSize.width, kCameraViewSize.height);
  MemoryControls controls(image1, image2, image3);
  test::ScriptedDialogs dialogs;
  MainFormEnv env;
  env.Controls = &controls;
  env.Ask = &dialogs;
  env.ExePath = dir / "kavex.exe";
  TForm3 form(env);
  form.FormCreate();
  // The house as a capture places it.
  for (const SampleView& v : ReadSampleViews(kSamples)) {
    const Men men = v.view == "right" ? MenRight : v.view == "left" ? MenLeft : MenPlan;
    DxfModel dxf;
    ASSERT_EQ(ReadDxfFile(dxf, PathFromUtf8(kSamples + v.file)).status, DxfReadStatus::Complete);
    LineSet drawn;
    DrawView(dxf, men, drawn);
    TAcadPoint base;
    ASSERT_TRUE(ParseAcadPoint(v.base, base, '.'));
    LineSet& set = form.Model.InputSet(men);
    PlaceDrawnView(set, set.size(), std::move(drawn), ToCadpt(base),
                   TextToFloat(v.distance, '.').value_or(0));
  }
  dialogs.inputs = {"-12345", "-6789", "2345"};
  form.Image2DblClick();
  form.Image3DblClick();
  ASSERT_TRUE(dialogs.errors.empty());
  ASSERT_EQ(controls.Edit(EditId::Edit4), "29");
  form.Button2Click();
  const auto inserted = InsertFilePath(env.ExePath, LocalTime{});
  ASSERT_TRUE(std::filesystem::exists(inserted));

  std::vector<std::string> args = House();
  args.insert(args.end(), {"--camera", "-12345,-6789,2345", "--pan", "29"});
  ASSERT_EQ(Run(args), 0) << stderrText;
  const std::string rendered = ReadFile(PathFromUtf8(out));
  EXPECT_GT(Count(rendered, "LINE\r\n"), 100u);
  EXPECT_TRUE(ReadFile(inserted) == rendered);
  // Not the picture of the camera the views start with.
  ASSERT_EQ(Run(House()), 0) << stderrText;
  EXPECT_FALSE(ReadFile(PathFromUtf8(out)) == rendered);
}

// --hide-lines: the house's views as walls. The picture keeps its scale and
// placement; each line it writes is a piece of a line of the whole picture,
// and the floor plan's lines behind the walls are gone.
TEST_F(RenderTest, TheHouseWithItsHiddenLinesRemoved) {
  for (const bool projection : {false, true}) {
    std::vector<std::string> args = House();
    const std::string png = PathToUtf8(dir / "preview.png");
    args.insert(args.end(), {"--png", png});
    if (projection) args.insert(args.end(), {"--projection", "--swing", "-20"});
    ASSERT_EQ(Run(args), 0) << stderrText;
    const std::string scale = stdoutText;
    const std::vector<double> all = LineCoordinates(ReadFile(PathFromUtf8(out)));
    const Preview whole = ReadPreview(ReadFile(PathFromUtf8(png)));

    args.push_back("--hide-lines");
    ASSERT_EQ(Run(args), 0) << stderrText;
    EXPECT_EQ(stdoutText, scale);
    const std::vector<double> seen = LineCoordinates(ReadFile(PathFromUtf8(out)));
    EXPECT_LT(seen.size(), all.size() * 9 / 10) << projection;
    EXPECT_GT(seen.size(), all.size() / 2) << projection;
    const double tol = 1e-6 * (projection ? 1e4 : 1.0);
    std::size_t onALine = 0;
    for (std::size_t i = 0; i + 3 < seen.size(); i += 4) {
      for (std::size_t j = 0; j + 3 < all.size(); j += 4) {
        const double ax = all[j], ay = all[j + 1], dx = all[j + 2] - ax, dy = all[j + 3] - ay;
        const double len = std::hypot(dx, dy);
        if (len == 0) continue;
        bool on = true;
        for (const std::size_t k : {i, i + 2}) {
          const double px = seen[k] - ax, py = seen[k + 1] - ay;
          const double along = (px * dx + py * dy) / len;
          on = on && std::fabs(px * dy - py * dx) / len <= tol && along >= -tol &&
               along <= len + tol;
        }
        if (on) {
          ++onALine;
          break;
        }
      }
    }
    EXPECT_EQ(onALine, seen.size() / 4) << projection;
    if (!projection) {
      const Preview cut = ReadPreview(ReadFile(PathFromUtf8(png)));
      EXPECT_LT(cut.aqua, whole.aqua);
      EXPECT_GT(cut.aqua, whole.aqua / 2);
    }
  }
}

// 立体: the house as a solid from four sides and from above. Each side's
// picture is its own and not the views' lines; the views that make no mass say why, in Japanese, and draw the
// picture as without the option.
TEST_F(RenderTest, TheHouseAsASolidFromEverySide) {
  struct Side {
    const char* camera;
    const char* pan;
    const char* swing;
  };
  std::set<std::string> pictures;
  for (const Side& side : {Side{"-25000,-25000,1600", "45", "0"},
                           Side{"33000,-25000,1600", "136", "0"},
                           Side{"33000,31000,1600", "224", "0"},
                           Side{"-25000,31000,1600", "316", "0"},
                           Side{"-12000,-12000,18000", "45", "-30"}}) {
    std::vector<std::string> args = House();
    args.insert(args.end(), {"--camera", side.camera, "--pan", side.pan, "--swing", side.swing});
    ASSERT_EQ(Run(args), 0) << stderrText;
    const std::string all = ReadFile(PathFromUtf8(out));
    args.push_back("--solid");
    ASSERT_EQ(Run(args), 0) << stderrText;
    EXPECT_EQ(stderrText, "") << side.camera;
    const std::string file = ReadFile(PathFromUtf8(out));
    EXPECT_GT(Count(file, "\r\nLINE\r\n"), 50u) << side.camera;
    EXPECT_NE(file, all) << side.camera;
    EXPECT_TRUE(pictures.insert(file).second) << side.camera;
  }

  // Without the plan there is no mass.
  std::vector<std::string> args = House();
  const auto plan = std::find(args.begin(), args.end(), "--plan");
  ASSERT_NE(plan, args.end());
  args.erase(plan, plan + 6);
  ASSERT_EQ(Run(args), 0) << stderrText;
  const std::string without = ReadFile(PathFromUtf8(out));
  args.push_back("--solid");
  ASSERT_EQ(Run(args), 0) << stderrText;
  EXPECT_NE(stderrText.find("平面に線がないため、立体を作れません。"), std::string::npos)
      << stderrText;
  EXPECT_EQ(ReadFile(PathFromUtf8(out)), without);
}

// Cameras close to, at and in the house: only what lies in front of the
// camera is drawn, and the picture, its scale and its preview stay sane.
struct NearCase {
  const char* name;
  std::vector<std::string> view;
};

void PrintTo(const NearCase& c, std::ostream* os) { *os << c.name; }

class CloseCamera : public RenderTest, public ::testing::WithParamInterface<NearCase> {};

TEST_P(CloseCamera, DrawsWhatIsInFront) {
  std::vector<std::string> args = House();
  const std::string png = PathToUtf8(dir / (std::string(GetParam().name) + ".png"));
  args.insert(args.end(), {"--png", png});
  args.insert(args.end(), GetParam().view.begin(), GetParam().view.end());
  ASSERT_EQ(Run(args), 0) << stderrText;
  EXPECT_EQ(stderrText, "");

  // A scale with one decimal, well above 0 and not the scale of a picture
  // without height.
  double scale = 0;
  ASSERT_EQ(std::sscanf(stdoutText.c_str(), "scale %lf\n", &scale), 1) << stdoutText;
  EXPECT_EQ(stdoutText, "scale " + FormatScale(scale, '.') + "\n");
  EXPECT_TRUE(std::isfinite(scale));
  EXPECT_GE(scale, 1.0) << stdoutText;
  EXPECT_LT(scale, 25000.0) << stdoutText;

  // Every written point finite, none further out than the near plane lets
  // an image lie (the file is centred on the picture's middle).
  const std::string file = ReadFile(PathFromUtf8(out));
  const std::vector<double> xy = LineCoordinates(file);
  EXPECT_GT(xy.size(), 4 * 20u);
  const double bound = std::sqrt(3.0) / kNearPlaneFraction;
  for (const double v : xy) {
    ASSERT_TRUE(std::isfinite(v));
    ASSERT_LE(std::fabs(v), bound);
  }

  // The preview: the drawing spread over the fit, its larger side about
  // H / 1.2 = 254 pixels, in more than one quarter of the image, and more
  // than one line: a line paints a pixel per column or row of its longer
  // side, so 255 at most, and the fault drew a single one.
  const Preview p = ReadPreview(ReadFile(PathFromUtf8(png)));
  ASSERT_EQ(p.width, 324);
  ASSERT_EQ(p.height, 305);
  EXPECT_GT(p.aqua, 2 * 255);
  EXPECT_GE(std::max(p.right - p.left, p.bottom - p.top), 250);
  EXPECT_GE(p.quarters, 3);
}

INSTANTIATE_TEST_SUITE_P(
    House, CloseCamera,
    ::testing::Values(
        // In the middle of the house, looking at the corner of the two walls.
        NearCase{"inside", {"--camera", "4000,3000,1600", "--pan", "225"}},
        // The plan moved so that its corner lies in the camera's own plane.
        NearCase{"plan_corner",
                 {"--plan-base", "12000,0", "--camera", "-1000,-1000,1600", "--pan", "45"}},
        // On the corner of the walls, at the floor.
        NearCase{"at_a_vertex", {"--camera", "0,0,0", "--pan", "45"}},
        // Behind the right elevation's wall: the house seen from inside along
        // the wall of the left elevation.
        NearCase{"behind_a_view",
                 {"--camera", "4000,3000,1600", "--pan", "90", "--swing", "-10"}}));

// What lies behind the camera is not drawn, not even mirrored.
TEST_F(RenderTest, NothingBehindTheCameraIsDrawn) {
  auto linesOfRightElevation = [&](std::vector<std::string> view) {
    std::vector<std::string> args = House();
    args.insert(args.end(), {"--hide", "left", "--hide", "plan"});
    args.insert(args.end(), view.begin(), view.end());
    EXPECT_EQ(Run(args), 0) << stderrText;
    return Count(ReadFile(PathFromUtf8(out)), "\r\nLINE\r\n");
  };
  // From inside the house the right elevation's wall (y = 0) lies behind the
  // camera looking along +y, in front of it looking along -y.
  EXPECT_EQ(linesOfRightElevation({"--camera", "4000,3000,1600", "--pan", "90"}), 0u);
  EXPECT_GT(linesOfRightElevation({"--camera", "4000,3000,1600", "--pan", "270"}), 100u);

  // Looking away from the whole house: an empty picture, a black preview
  // and the scale of a picture without height.
  std::vector<std::string> args = House();
  const std::string png = PathToUtf8(dir / "away.png");
  args.insert(args.end(), {"--pan", "225", "--png", png});
  ASSERT_EQ(Run(args), 0) << stderrText;
  EXPECT_EQ(stdoutText, "scale 25000.0\n");
  EXPECT_EQ(Count(ReadFile(PathFromUtf8(out)), "\r\nLINE\r\n"), 0u);
  const Preview p = ReadPreview(ReadFile(PathFromUtf8(png)));
  EXPECT_EQ(p.width, 324);
  EXPECT_EQ(p.aqua, 0);
}

// The parallel projection has no camera: wherever it stands, even in the
// house or on a corner, the projection's file and preview are byte for byte
// those of the camera far off.
TEST_F(RenderTest, TheProjectionIgnoresTheCamera) {
  auto render = [&](std::vector<std::string> view) {
    std::vector<std::string> args = House();
    const std::string png = PathToUtf8(dir / "projection.png");
    args.insert(args.end(), {"--projection", "--png", png, "--pan", "45", "--swing", "-15"});
    args.insert(args.end(), view.begin(), view.end());
    EXPECT_EQ(Run(args), 0) << stderrText;
    EXPECT_EQ(stdoutText, "scale 1.0\n");
    return std::make_pair(ReadFile(PathFromUtf8(out)), ReadFile(PathFromUtf8(png)));
  };
  const auto far = render({});
  ASSERT_GT(Count(far.first, "\r\nLINE\r\n"), 100u);
  ASSERT_EQ(ReadPreview(far.second).width, 324);  // a PNG that decodes
  for (const char* camera : {"4000,3000,1600", "0,0,0", "-1000,-1000,1600", "8000,0,3000"}) {
    const auto near = render({"--camera", camera});
    EXPECT_TRUE(near.first == far.first) << camera;
    EXPECT_TRUE(near.second == far.second) << camera;
  }
}

TEST_F(RenderTest, BadInput) {
  const std::string right = kSamples + "house-right.dxf";
  const std::vector<std::vector<std::string>> cases = {
      {"--right", right},                                      // no --out
      {"--out", out},                                          // no view
      {"--right", right, "--out", out, "--bogus"},
      {"--right", right, "--right-base", "1,x", "--out", out},
      {"--right", right, "--right-base", "1", "--out", out},
      {"--right-base", "1,2", "--right", right, "--out", out},
      {"--right", right, "--right-distance", "far", "--out", out},
      {"--plan", right, "--plan-distance", "1", "--out", out},
      {"--right", right, "--camera", "1,2", "--out", out},
      {"--right", right, "--camera", "1.5,2,3", "--out", out},
      {"--right", right, "--pan", "abc", "--out", out},
      {"--right", right, "--hide", "roof", "--out", out},
      {"--right", right, "--png-size", "10x10", "--out", out},
      {"--right", right, "--out"},
      {"--right", PathToUtf8(dir / "missing.dxf"), "--out", out},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), 2) << args.back();
    EXPECT_NE(stderrText.find("kavex-cli render: "), std::string::npos);
    EXPECT_EQ(stdoutText, "");
  }
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(out)));

  // A DXF read error gets the reader's message and exit 1.
  const auto broken = dir / "broken.dxf";
  std::ofstream(broken, std::ios::binary) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1,5\n";
  EXPECT_EQ(Run({"--plan", PathToUtf8(broken), "--out", out}), 1);
  EXPECT_NE(stderrText.find("1,5"), std::string::npos) << stderrText;

  // ... and the lines it quotes from a binary DXF file show their control
  // characters as \xNN.
  constexpr char kBinary[] = "AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0";
  const std::string binary =
      PathToUtf8(tempDir.Write("binary.dxf", std::string_view(kBinary, sizeof kBinary - 1)));
  EXPECT_EQ(Run({"--plan", binary, "--out", out}), 1);
  EXPECT_EQ(stderrText, "DxfReport: 1 : AutoCAD Binary DXF / 2 : \\x1A\\x00\\x00\\x00SECTION\\x00\n"
                        "kavex-cli render: read error in " + binary + "\n");
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(out)));
}

// A folder where a file belongs, to read or to write: said so, exit 2,
// nothing written.
TEST_F(RenderTest, AFolderGivenAsAFile) {
  const std::string folder = PathToUtf8(dir / PathFromUtf8("図面.dxf"));
  std::filesystem::create_directory(PathFromUtf8(folder));
  const std::string png = PathToUtf8(dir / "preview.png");
  std::vector<std::string> house = House();
  std::vector<std::string> outFolder = House(), pngFolder = House();
  outFolder.back() = folder;
  pngFolder.insert(pngFolder.end(), {"--png", folder});
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"a view", {"--right", folder, "--out", out, "--png", png},
       "kavex-cli render: " + folder + " is a folder, not a DXF file\n"},
      {"the picture", outFolder,
       "kavex-cli render: " + folder + " is a folder, not a file to write\n"},
      {"the preview", pngFolder,
       "kavex-cli render: " + folder + " is a folder, not a file to write\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.name;
    EXPECT_EQ(stderrText, c.message) << c.name;
    EXPECT_EQ(stdoutText, "") << c.name;
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(out))) << c.name;
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(png))) << c.name;
  }
}

// A render writes both files or neither: a preview that cannot be written
// leaves no picture behind, a picture that cannot be written no preview.
TEST_F(RenderTest, NothingWrittenUnlessBothFilesAre) {
  const std::string png = PathToUtf8(dir / "preview.png");
  const std::string nowhere = PathToUtf8(dir / "no such folder" / "x");

  std::vector<std::string> args = House();
  args.insert(args.end(), {"--png", nowhere + ".png"});
  EXPECT_EQ(Run(args), 2);
  EXPECT_EQ(stderrText, "kavex-cli render: cannot write " + nowhere + ".png; nothing written\n");
  EXPECT_EQ(stdoutText, "");
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(out)));

  args = House();
  args.back() = nowhere + ".dxf";
  args.insert(args.end(), {"--png", png});
  EXPECT_EQ(Run(args), 2);
  EXPECT_EQ(stderrText, "kavex-cli render: cannot write " + nowhere + ".dxf\n");
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(png)));

  // Both can be written: both are.
  args = House();
  args.insert(args.end(), {"--png", png});
  EXPECT_EQ(Run(args), 0) << stderrText;
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(out)));
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(png)));
}

// --- The picture's line classes and the page (線の太さ, 画像として保存) ---

// The entities' layers of a DXF file: how many LINEs each holds.
std::map<std::string, int> LinesByLayer(const std::string& dxf) {
  std::map<std::string, int> layers;
  static const std::regex line("\r\n  0\r\nLINE\r\n  8\r\n([^\r]*)\r\n");
  for (auto it = std::sregex_iterator(dxf.begin(), dxf.end(), line); it != std::sregex_iterator(); ++it)
    ++layers[(*it)[1]];
  return layers;
}

bool HaveTool(const char* tool) {
#ifdef _WIN32
  (void)tool;
  return false;
#else
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The box of the pixels that differ from `paper` by a tenth or more: the
  // thinnest lines, a fraction of a pixel here, are drawn by coverage in
  // one reader and a pixel wide in another.
  std::array<int, 4> InkBox(int paper) const {
    std::array<int, 4> box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        if (std::abs(p[0] - paper) + std::abs(p[1] - paper) + std::abs(p[2] - paper) < 3 * 26) continue;
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      }
    return box;
  }
};

Pixels ReadPng(const std::filesystem::path& path) {
  const std::string bytes = ReadFile(path);
  Pixels px;
  int n = 0;
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &px.width, &px.height, &n, 3);
  if (data == nullptr) return {};
  px.rgb.assign(data, data + static_cast<std::size_t>(px.width) * px.height * 3);
  stbi_image_free(data);
  return px;
}

// --weights puts every line of the insert on its class's layer; without it
// the insert is the one of before, byte for byte, whatever page is saved
// beside it.
TEST_F(RenderTest, WeightsPutEachClassOnItsLayer) {
  ASSERT_EQ(Run(House()), 0) << stderrText;
  const std::string plain = ReadFile(PathFromUtf8(out));
  const std::string plainScale = stdoutText;
  std::vector<std::string> args = House();
  args.insert(args.end(), {"--svg", PathToUtf8(dir / "page.svg")});
  ASSERT_EQ(Run(args), 0) << stderrText;
  EXPECT_EQ(ReadFile(PathFromUtf8(out)), plain);
  EXPECT_EQ(LinesByLayer(plain).size(), 1u);
  EXPECT_EQ(plain.find("KAVEX_"), std::string::npos);

  for (const bool hideLines : {false, true}) {
    args = House();
    args.push_back("--weights");
    if (hideLines) args.push_back("--hide-lines");
    ASSERT_EQ(Run(args), 0) << stderrText;
    const std::string dxf = ReadFile(PathFromUtf8(out));
    const auto layers = LinesByLayer(dxf);
    // Every class turns up on the house (creases only with the mass) and
    // no line stays on layer 0.
    EXPECT_EQ(layers.count("0"), 0u) << hideLines;
    for (const char* name : {"KAVEX_GROUND", "KAVEX_OUTLINE", "KAVEX_DETAIL"})
      EXPECT_GT(layers.count(name) ? layers.at(name) : 0, 0) << name << " " << hideLines;
    EXPECT_EQ(layers.count("KAVEX_CREASE"), 0u);
    // The layer table names the four with their colours, and every line
    // takes its colour from its layer.
    for (const auto& [name, colour] : {std::pair{"KAVEX_GROUND", 6}, {"KAVEX_OUTLINE", 4},
                                       {"KAVEX_CREASE", 3}, {"KAVEX_DETAIL", 7}}) {
      EXPECT_NE(dxf.find(std::string("LAYER\r\n  2\r\n") + name + "\r\n 70\r\n     0\r\n 62\r\n     " +
                         std::to_string(colour) + "\r\n"),
                std::string::npos)
          << name;
    }
    // (One more: the header's $CECOLOR.)
    EXPECT_EQ(Count(dxf, "\r\n 62\r\n256\r\n"), Count(dxf, "\r\nLINE\r\n") + 1);
    // The classes cut lines into pieces; the picture keeps its scale.
    EXPECT_EQ(stdoutText, plainScale);
    // The file reads back, its layers in the layer table.
    DxfModel model;
    EXPECT_EQ(ReadDxfBuffer(model, dxf).status, DxfReadStatus::Complete);
  }
}

// The page saved three ways from one render, read back by readers that are
// not ours: librsvg draws the SVG and poppler the PDF at the size of the
// PNG; the drawing lies at the same place in all three, on white with
// --white, on black without.
TEST_F(RenderTest, ThePageAsSvgPdfAndPngAgree) {
  if (!HaveTool("pdftoppm") || !HaveTool("rsvg-convert"))
    GTEST_SKIP() << "pdftoppm (poppler-utils) or rsvg-convert (librsvg2-bin) is missing: "
                    "sh scripts/install-deps.sh installs them";
  const auto svg = dir / "page.svg", pdf = dir / "page.pdf", png = dir / "page.png";
  for (const bool white : {true, false}) {
    std::vector<std::string> args = House();
    args.insert(args.end(), {"--weights", "--svg", PathToUtf8(svg), "--pdf", PathToUtf8(pdf), "--png",
                             PathToUtf8(png), "--png-width", "891", "--paper", "a3"});
    if (white) args.push_back("--white");
    ASSERT_EQ(Run(args), 0) << stderrText;
    const Pixels ours = ReadPng(png);
    // A3 on its long side: 420 x 297 mm.
    EXPECT_EQ(ours.width, 891);
    EXPECT_EQ(ours.height, 630);
    const int paper = white ? 255 : 0;
    EXPECT_EQ(ours.rgb[0], paper);
    const std::string size = " -w 891 -h 630 ";
    ASSERT_EQ(std::system(("rsvg-convert" + size + "-o '" + PathToUtf8(dir / "svg.png") + "' '" +
                           PathToUtf8(svg) + "'").c_str()), 0);
    ASSERT_EQ(std::system(("pdftoppm -png -singlefile -scale-to-x 891 -scale-to-y 630 '" +
                           PathToUtf8(pdf) + "' '" + PathToUtf8(dir / "pdf") + "'").c_str()), 0);
    const auto box = ours.InkBox(paper);
    EXPECT_GT(box[2] - box[0], 400) << "the house fills the page";
    for (const char* other : {"svg.png", "pdf.png"}) {
      const Pixels theirs = ReadPng(dir / other);
      ASSERT_EQ(theirs.width, 891) << other;
      ASSERT_EQ(theirs.height, 630) << other;
      const auto b = theirs.InkBox(paper);
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], box[i], 2) << other << " side " << i << " white " << white;
    }
  }
  // The SVG has its lines grouped by class, the thick ones among them.
  const std::string text = ReadFile(svg);
  EXPECT_NE(text.find("KAVEX_OUTLINE"), std::string::npos);
  EXPECT_NE(text.find("KAVEX_GROUND"), std::string::npos);
}

TEST_F(RenderTest, ThePagesOptionsRefused) {
  const std::string png = PathToUtf8(dir / "page.png"), svg = PathToUtf8(dir / "page.svg");
  const struct {
    std::vector<std::string> extra;
    const char* message;
  } cases[] = {
      {{"--png-width", "800"}, "--png-width draws the page into --png FILE, which is missing"},
      {{"--png", png, "--png-width", "15"}, "--png-width needs a width in pixels from 16 to 12000, not \"15\""},
      {{"--png", png, "--png-width", "12001"}, "--png-width needs a width in pixels from 16 to 12000, not \"12001\""},
      {{"--png", png, "--png-width", "8OO"}, "--png-width needs a width in pixels from 16 to 12000, not \"8OO\""},
      {{"--png", png, "--png-width", "800", "--png-size", "400x300"},
       "--png-width and --png-size exclude each other: the page or the preview"},
      {{"--svg", svg, "--paper", "b5"}, "--paper needs a4 or a3, not \"b5\""},
      {{"--white"}, "--white, --paper, --title and --font are for the page: --svg, --pdf or --png with --png-width"},
      {{"--png", png, "--title", "南東"}, "--white, --paper, --title and --font are for the page: --svg, --pdf or --png with --png-width"},
      {{"--svg", svg, "--title", "南東", "--font", PathToUtf8(dir / "none.ttf")},
       "kavex-cli render: PATH is no font that can be read; nothing written"},
      {{"--svg"}, "--svg needs a file name"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = House();
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(Run(args), 2) << c.message;
    std::string expected = c.message;
    if (expected.rfind("kavex-cli", 0) != 0) expected = "kavex-cli render: " + expected;
    if (const auto at = expected.find("PATH"); at != std::string::npos)
      expected.replace(at, 4, PathToUtf8(dir / "none.ttf"));
    EXPECT_EQ(stderrText, expected + "\n");
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(out))) << c.message;
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(png))) << c.message;
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(svg))) << c.message;
  }
}

// A page that cannot be written takes the pages written before it with it,
// and no insert is written.
TEST_F(RenderTest, NoPageWrittenUnlessAllAre) {
  const std::string svg = PathToUtf8(dir / "page.svg");
  const std::string nowhere = PathToUtf8(dir / "no such folder" / "page.pdf");
  std::vector<std::string> args = House();
  args.insert(args.end(), {"--svg", svg, "--pdf", nowhere});
  EXPECT_EQ(Run(args), 2);
  EXPECT_EQ(stderrText, "kavex-cli render: " + nowhere + ": cannot write it; nothing written\n");
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(svg)));
  EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(out)));
}

}  // namespace
}  // namespace kavex
