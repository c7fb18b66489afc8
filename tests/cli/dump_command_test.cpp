#include "cli/dump_command.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "cli/json_writer.h"
#include "common/file_bytes.h"
#include "common/utf8_path.h"
#include "tests/support/temp_dir.h"
#include "ui/views_file.h"

namespace kavex {
namespace {

// A small drawing as DXFOUT writes one: a layer, a line, a circle, a
// closed LWPOLYLINE with a bulge.
constexpr const char* kDrawing =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
    "  0\nLAYER\n  2\nWALL\n 70\n0\n 62\n3\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\nWALL\n 10\n0.1\n 20\n-2.5\n 30\n0.0\n 11\n1e3\n 21\n2\n 31\n0\n"
    "  0\nCIRCLE\n  8\nWALL\n 10\n5\n 20\n5\n 30\n0\n 40\n1\n"
    "  0\nLWPOLYLINE\n  8\nWALL\n 90\n2\n 70\n1\n 10\n0\n 20\n0\n 42\n1\n 10\n2\n 20\n0\n"
    "  0\nENDSEC\n  0\nEOF\n";

class DumpTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    return dir_.Write(name, bytes);
  }
  int Run(std::vector<std::string> args) {
    out.clear();
    err.clear();
    return RunDump(args, out, err);
  }
  const test::TempDir dir_{"kavex dump テスト "};
  std::string out, err;
};

TEST_F(DumpTest, PrintsEveryListByName) {
  const std::string file = PathToUtf8(Write("図面 1.dxf", kDrawing));
  ASSERT_EQ(Run({file}), 0) << err;
  EXPECT_EQ(err, "");
  for (const char* name :
       {"\"version\": \"AC1015\"", "\"errText\": \"\"", "\"LayerTable\"", "\"ViewTable\"",
        "\"BlockHeaders\"", "\"EntLines\"", "\"EntCircles\"", "\"EntArcs\"", "\"EntPolylines\"",
        "\"EntPolyVertices\"", "\"EntTexts\"", "\"EntInserts\"", "\"EntFaces\"",
        "\"EntEllipses\"", "\"EntSplines\"", "\"EntPoints\"", "\"BlockLines\"",
        "\"BlockCircles\"", "\"BlockArcs\"", "\"BlockPolylines\"", "\"BlockPolyVertices\"",
        "\"BlockTexts\"", "\"BlockInserts\"", "\"BlockEllipses\"", "\"BlockSplines\""}) {
    EXPECT_NE(out.find(name), std::string::npos) << name;
  }
  // Points as [x, y, z], reals that read back to the same double, the
  // layer's colour in place of BYLAYER.
  EXPECT_NE(out.find("\"st\": [0.10000000000000001, -2.5, 0]"), std::string::npos) << out;
  EXPECT_NE(out.find("\"ed\": [1000, 2, 0]"), std::string::npos);
  EXPECT_NE(out.find("\"hankei\": 1"), std::string::npos);
  EXPECT_NE(out.find("\"code42\": 1"), std::string::npos);
}

// Every record type with each of its fields, by name and in order: a
// drawing with one or more objects of every kept kind (in the ENTITIES
// section and in block definitions, an INSERT nested in a block, a MINSERT,
// splines by control points and by fit points), both tables, groups a kind
// does not read (a text's 210/220/230, a view's 30, a spline's tolerances
// and counts) and a skipped kind, against the JSON its dump must give byte
// for byte.
TEST_F(DumpTest, EveryKindFieldByField) {
  const std::string data = std::string(KAVEX_SOURCE_DIR) + "/tests/cli/data/";
  const std::optional<std::string> expected = ReadFileBytes(PathFromUtf8(data + "every_kind.json"));
  ASSERT_TRUE(expected.has_value());
  ASSERT_EQ(Run({data + "every_kind.dxf"}), 0) << err;
  EXPECT_EQ(out, *expected);
}

TEST_F(DumpTest, LinesAndSummary) {
  const std::string file = PathToUtf8(Write("a.dxf", kDrawing));
  ASSERT_EQ(Run({file, "--summary"}), 0);
  EXPECT_NE(out.find("\"EntLines\": 1,"), std::string::npos) << out;
  EXPECT_NE(out.find("\"EntCircles\": 1,"), std::string::npos);
  EXPECT_EQ(out.find("\"st\""), std::string::npos);

  // The line, the circle's 36 chords, the polyline's straight closing
  // segment and its half circle as 18 chords.
  ASSERT_EQ(Run({"--lines", file, "--summary"}), 0);
  EXPECT_NE(out.find("\"EntLines\": 56,"), std::string::npos) << out;
  ASSERT_EQ(Run({file, "--lines"}), 0);
  EXPECT_EQ(out.find("\"EntCircles\""), std::string::npos);
  std::size_t lines = 0;
  for (std::size_t i = 0; (i = out.find("\"bname\"", i)) != std::string::npos; ++i) ++lines;
  EXPECT_EQ(lines, 56u);
}

// The views file the window keeps between runs is a drawing like any
// other: its lines on the three views' layers, read without an error.
TEST_F(DumpTest, TheViewsFileIsLinesOnThreeLayers) {
  const LineSet right = {Tacline{{0, 0, 0}, {8000, 0, 0}, MenRight}};
  const LineSet left = {Tacline{{0, 0, 0}, {0, 6000, 0}, MenLeft},
                        Tacline{{0, 6000, 0}, {0, 6000, 2500}, MenLeft}};
  const LineSet plan = {Tacline{{0.1, 0.2, 0}, {8000, 6000, 0}, MenPlan}};
  const std::string file =
      PathToUtf8(Write("kavex.views.dxf", ViewsFileBytes({View{right}, View{left}, View{plan}})));
  ASSERT_EQ(Run({file}), 0) << err;
  EXPECT_NE(out.find("\"errText\": \"\""), std::string::npos) << out;
  for (const char* layer : {"RIGHT_ELEVATION", "LEFT_ELEVATION", "PLAN"}) {
    const std::string name = std::string("\"layer\": \"") + layer + "\"";
    std::size_t n = 0;
    for (std::size_t i = 0; (i = out.find(name, i)) != std::string::npos; ++i) ++n;
    EXPECT_EQ(n, std::string(layer) == "LEFT_ELEVATION" ? 2u : 1u) << layer << "\n" << out;
    EXPECT_NE(out.find(std::string("\"Name\": \"") + layer + "\""), std::string::npos) << layer;
  }
  EXPECT_NE(out.find("\"st\": [0.10000000000000001, 0.20000000000000001, 0]"), std::string::npos)
      << out;
  ASSERT_EQ(Run({file, "--summary"}), 0);
  EXPECT_NE(out.find("\"EntLines\": 4,"), std::string::npos) << out;
}

TEST_F(DumpTest, ReadErrorStillPrintsWhatWasRead) {
  std::string broken = kDrawing;
  broken.replace(broken.find(" 21\n2\n"), 6, " 21\n2,5\n");
  const std::string file = PathToUtf8(Write("broken.dxf", broken));
  ASSERT_EQ(Run({file}), 1);
  EXPECT_NE(out.find("\"errText\": \"" ), std::string::npos);
  EXPECT_NE(out.find("\"LayerTable\": [\n    {\"Name\": \"WALL\""), std::string::npos) << out;
  EXPECT_NE(err.find("2,5"), std::string::npos) << err;
}

TEST_F(DumpTest, UsageErrorsAndMissingFiles) {
  const std::string file = PathToUtf8(Write("a.dxf", kDrawing));
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--bogus", file},
      {file, "--ansi-codepage"},
      {file, "--ansi-codepage", "sjis"},
      {file, file},
      {PathToUtf8(dir_.path() / "missing.dxf")},
  };
  for (const auto& args : bad) {
    EXPECT_EQ(Run(args), 2) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(out, "");
  }
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.find("usage: kavex-cli dump"), std::string::npos);
}

// The start of a binary DXF file: its sentinel line, then group codes as
// two bytes and strings ended by NUL (no byte 10, which would end a line).
constexpr char kBinaryBytes[] = "AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0\x02\0HEADER\0";
const std::string kBinaryDxf(kBinaryBytes, sizeof kBinaryBytes - 1);

TEST_F(DumpTest, EmptyFilesFoldersAndBinaryFiles) {
  const std::string empty = PathToUtf8(Write("空.dxf", ""));
  EXPECT_EQ(Run({empty}), 1);
  EXPECT_EQ(err, "kavex-cli dump: " + empty + " is empty (0 bytes)\n");
  EXPECT_NE(out.find("\"EntLines\": []"), std::string::npos) << out;  // read, as nothing
  EXPECT_EQ(Run({empty, "--summary"}), 1);
  EXPECT_EQ(Run({empty, "--lines"}), 1);
  // A file of nothing but its end is read completely.
  EXPECT_EQ(Run({PathToUtf8(Write("end.dxf", "  0\nEOF\n"))}), 0) << err;

  const std::string folder = PathToUtf8(dir_.path() / PathFromUtf8("図面.dxf"));
  std::filesystem::create_directory(PathFromUtf8(folder));
  EXPECT_EQ(Run({folder}), 2);
  EXPECT_EQ(err, "kavex-cli dump: " + folder + " is a folder, not a DXF file\n");
  EXPECT_EQ(out, "");

  // The read error quotes the second line as control characters and NULs:
  // shown as \xNN.
  const std::string binary = PathToUtf8(Write("binary.dxf", kBinaryDxf));
  EXPECT_EQ(Run({binary, "--summary"}), 1);
  EXPECT_EQ(err,
            "DxfReport: 1 : AutoCAD Binary DXF / 2 : "
            "\\x1A\\x00\\x00\\x00SECTION\\x00\\x02\\x00HEADER\\x00\n");
}

TEST(JsonWriter, StringsAndReals) {
  std::string s;
  AppendJsonString(s, "a\"b\\c\n\x01 壁 \xff");
  EXPECT_EQ(s, "\"a\\\"b\\\\c\\n\\u0001 壁 \xEF\xBF\xBD\"");
  // A sequence cut short becomes one U+FFFD, as everywhere in the program.
  s.clear();
  AppendJsonString(s, "\xF0\x9F\x98!");
  EXPECT_EQ(s, "\"\xEF\xBF\xBD!\"");

  std::string record;
  {
    JsonRecord j(record);
    const std::array<TAcadPoint, 2> points{{{1, 2, 3}, {0.5L, -0.0L, 1e400L}}};
    j.Field("pt", points);
    j.Field("none", std::span<const TAcadPoint>());
    const std::vector<double> reals{0.1, -0.0, std::numeric_limits<double>::infinity(), 2};
    j.Field("reals", reals);
    j.Field("noReals", std::vector<double>());
  }
  EXPECT_EQ(record,
            "{\"pt\": [[1, 2, 3], [0.5, 0, null]], \"none\": [], "
            "\"reals\": [0.10000000000000001, 0, null, 2], \"noReals\": []}");
  const struct {
    double v;
    const char* text;
  } reals[] = {{0.1, "0.10000000000000001"}, {-0.0, "0"}, {1e300, "1.0000000000000001e+300"},
               {12345.5, "12345.5"}, {std::numeric_limits<double>::quiet_NaN(), "null"}, {std::numeric_limits<double>::infinity(), "null"}};
  for (const auto& r : reals) {
    std::string t;
    AppendJsonReal(t, r.v);
    EXPECT_EQ(t, r.text);
  }
}

}  // namespace
}  // namespace kavex
