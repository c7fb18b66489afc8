#include "cli/render_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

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

}  // namespace
}  // namespace kavex
