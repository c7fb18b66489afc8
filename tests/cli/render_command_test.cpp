#include "cli/render_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/utf8_path.h"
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
  ASSERT_EQ(stdoutText.rfind("scale ", 0), 0u);
  EXPECT_NE(stdoutText.find('.'), std::string::npos);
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

  // The projection: z = 0 everywhere, scale 1.0.
  args = House();
  args.push_back("--projection");
  ASSERT_EQ(Run(args), 0);
  EXPECT_EQ(stdoutText, "scale 1.0\n");
  const std::string flat = ReadFile(PathFromUtf8(out));
  EXPECT_EQ(Count(flat, " 30\r\n0\r\n") + Count(flat, " 31\r\n0\r\n"), 2 * all);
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
}

}  // namespace
}  // namespace kavex
