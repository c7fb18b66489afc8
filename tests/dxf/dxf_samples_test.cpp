// The real DXF files of the shared sample folder: each reads without a read
// error into the records it really holds; the Japanese ones decode their
// names and texts; the binary one fails cleanly.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "dxf/dxf_reader.h"

namespace kavex {
namespace {

// KAVEX_SHARED_DIR has to be defined by the build as a string literal. The tests below join their
// file names onto this path, so moving the sample folder needs a change only here or in that
// definition.
const std::filesystem::path kSamples = std::filesystem::path(KAVEX_SHARED_DIR) / "dxf-samples";

// This is a macro and not a helper function because GTEST_SKIP returns from the function it stands
// in. Inside a helper it would leave only the helper, and the test would run on into the reads.
// Only the folder is tested: if the folder exists but a single sample is absent, the test goes on
// and its status check has to report it.
#define SKIP_WITHOUT_SAMPLES()                                                        \
  if (!std::filesystem::is_directory(kSamples))                                       \
  GTEST_SKIP() << "no sample folder at " << kSamples.string()                         \
               << " (the shared folder beside the project)"

// The number of records of each list, in this order.
enum Count {
  // The order here, the order of the initializers in CountsOf and the columns of kSampleCounts
  // must stay the same, because values are matched by position alone. kCountKinds stays last so
  // that it equals the number of lists, 20. The lists of the entities take positions 0 to 9, those
  // of the blocks 10 to 17, layers 18 and views 19.
  kLines, kCircles, kArcs, kPolylines, kVertices, kTexts, kInserts, kFaces, kEllipses, kPoints,
  kBlockHeaders, kBlockLines, kBlockCircles, kBlockArcs, kBlockPolylines, kBlockVertices,
  kBlockTexts, kBlockEllipses, kLayers, kViews, kCountKinds
};

// A new list needs its size at the same position as its enumerator. An initializer left out at the
// end would not fail to compile: std::array fills the rest with zeros. Nested inserts and splines
// are not counted here but in NestedInsertsAndSplines.
std::array<std::size_t, kCountKinds> CountsOf(const DxfModel& m) {
  return {m.EntLines.size(),          m.EntCircles.size(),      m.EntArcs.size(),
          m.EntPolylines.size(),      m.EntPolyVertices.size(), m.EntTexts.size(),
          m.EntInserts.size(),        m.EntFaces.size(),        m.EntEllipses.size(),
          m.EntPoints.size(),         m.BlockHeaders.size(),    m.BlockLines.size(),
          m.BlockCircles.size(),      m.BlockArcs.size(),       m.BlockPolylines.size(),
          m.BlockPolyVertices.size(), m.BlockTexts.size(),      m.BlockEllipses.size(),
          m.LayerTable.size(),        m.ViewTable.size()};
}

// One row of expectations for one file, shared by the count test and by NestedInsertsAndSplines,
// which uses only the file name.
struct Sample {
  // Relative to kSamples, with the exact spelling and case, since some file systems tell "DXF"
  // from "dxf".
  const char* file;
  // Indexed by Count. In the row of bjnortier-issue21.dxf, for example, position 3 holds 3
  // polylines, position 4 their 12 vertices, position 10 two block headers and position 18 one
  // layer.
  std::array<std::size_t, kCountKinds> counts;
};

// Counted independently of this reader, from each file's structure.
const Sample kSampleCounts[] = {
      {"acadsharp-BLOCKVISIBILITYPARAMETER.dxf", {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 16, 26, 13, 0, 22, 88, 0, 0, 1, 0}},
      {"acadsharp-sample_AC1009_ascii.dxf", {28, 8, 1, 26, 490, 33, 45, 1, 0, 40, 95, 1296, 5, 2, 286, 600, 227, 0, 21, 1}},
      {"acadsharp-sample_AC1032_ascii.dxf", {26, 8, 1, 23, 105, 38, 6, 1, 1, 40, 27, 72, 5, 2, 2, 9, 31, 0, 19, 1}},
      {"bjnortier-Ceco.NET-Architecture-Tm-53.dxf", {628, 18, 9, 1, 4, 12, 29, 0, 0, 21, 19, 1730, 0, 5, 1, 2, 6, 0, 13, 0}},
      {"bjnortier-floorplan.dxf", {624, 9, 20, 124, 447, 98, 10, 0, 0, 378, 147, 1365, 23, 60, 278, 861, 223, 0, 24, 0}},
      {"bjnortier-issue21.dxf", {0, 0, 0, 3, 12, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"bjnortier-issue39.dxf", {0, 0, 0, 14, 48, 1, 1, 0, 0, 0, 5, 0, 0, 0, 1, 26, 0, 0, 5, 0}},
      {"bjnortier-issue42.dxf", {10, 7, 6, 1, 4, 0, 1, 0, 0, 0, 18, 3, 1, 0, 0, 0, 0, 0, 2, 0}},
      {"bjnortier-issue52.dxf", {0, 0, 0, 50, 255, 0, 6, 0, 0, 0, 5, 0, 2, 0, 0, 0, 0, 0, 6, 0}},
      {"bjnortier-polylines.dxf", {0, 0, 0, 2, 16, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0}},
      {"dxfjson-A_000217.dxf", {4988, 17, 150, 1165, 7456, 878, 602, 0, 0, 240, 122, 522, 17, 39, 164, 915, 636, 3, 16, 1}},
      {"dxfjson-tc1.dxf", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
      {"dxfparser-api-cw750-details.dxf", {540, 39, 61, 147, 4198, 83, 132, 0, 0, 846, 324, 1207, 1, 14, 27, 228, 423, 0, 22, 0}},
      {"ezdxf-3dface.dxf", {0, 0, 0, 5, 20, 22, 0, 44, 0, 0, 5, 0, 0, 0, 1, 4, 0, 0, 1, 0}},
      {"ezdxf-ASCII_R12.dxf", {2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0, 2, 0}},
      {"ezdxf-Leica_Disto_S910.dxf", {10, 0, 0, 0, 0, 11, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0}},
      {"ezdxf-POLI-ALL210_12.DXF", {0, 0, 0, 30, 101, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0}},
      {"ezdxf-cc_dxflib.dxf", {0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0}},
      {"ezdxf-empty_handles.dxf", {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"ezdxf-forms.dxf", {0, 5, 0, 33, 186, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0}},
      {"ezdxf-insert_bricscad_level_1.dxf", {0, 0, 0, 6, 24, 12, 6, 0, 0, 0, 5, 6, 0, 0, 0, 0, 18, 0, 2, 0}},
      {"ezdxf-small_r13.dxf", {0, 0, 0, 16, 43, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0}},
      {"ezdxf-text.dxf", {47, 0, 0, 78, 312, 96, 1, 0, 0, 0, 5, 0, 0, 0, 1, 2, 0, 0, 2, 0}},
      {"ezdxf-uncommon.dxf", {19, 1, 1, 8, 47, 20, 1, 0, 0, 94, 33, 74, 0, 13, 3, 12, 28, 0, 2, 0}},
      {"ezdxfgen-japanese-AC1009-cp932.dxf", {4, 1, 1, 1, 4, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 6, 0}},
      {"ezdxfgen-japanese-AC1015-cp932.dxf", {4, 1, 1, 1, 4, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 6, 0}},
      {"ezdxfgen-japanese-AC1018-cp932.dxf", {4, 1, 1, 1, 4, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 6, 0}},
      {"ezdxfgen-japanese-AC1024-utf8.dxf", {4, 1, 1, 1, 4, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 6, 0}},
      {"libredwg-2000-TS1.dxf", {3, 2, 1, 3, 18, 3, 1, 1, 1, 20, 11, 22, 0, 4, 1, 4, 8, 0, 3, 0}},
      {"libredwg-2018-TS1.dxf", {3, 2, 1, 3, 18, 3, 1, 1, 1, 20, 11, 22, 0, 4, 1, 4, 8, 0, 3, 0}},
      {"libredwg-example_2000.dxf", {8, 0, 2, 13, 3725, 5, 10, 2, 1, 46, 16, 60, 1, 3, 0, 0, 17, 0, 5, 1}},
      {"libredwg-example_2004.dxf", {8, 0, 2, 13, 3725, 5, 10, 2, 1, 46, 16, 60, 1, 3, 0, 0, 17, 0, 5, 0}},
      {"libredwg-example_2007.dxf", {8, 0, 2, 13, 3725, 5, 10, 2, 1, 46, 16, 60, 1, 3, 0, 0, 17, 0, 5, 0}},
      {"libredwg-example_2010.dxf", {8, 0, 2, 13, 3725, 5, 10, 2, 1, 46, 16, 60, 1, 3, 0, 0, 17, 0, 5, 0}},
      {"libredwg-example_2013.dxf", {8, 0, 2, 13, 3725, 5, 10, 2, 1, 46, 16, 60, 1, 3, 0, 0, 17, 0, 5, 0}},
      {"libredwg-example_2018.dxf", {8, 0, 2, 13, 3725, 5, 10, 2, 1, 46, 16, 60, 1, 3, 0, 0, 17, 0, 5, 0}},
      {"libredwg-example_r12.dxf", {10, 0, 2, 16, 4334, 4, 19, 2, 0, 46, 40, 1444, 1, 5, 1, 2, 30, 0, 5, 0}},
      {"libredwg-example_r14.dxf", {8, 0, 2, 13, 3725, 5, 12, 2, 1, 50, 16, 62, 1, 5, 0, 0, 18, 0, 5, 0}},
      {"libredwg-sample_2000.dxf", {3, 1, 0, 1, 4, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0}},
      {"libredwg-sample_2018.dxf", {3, 1, 0, 1, 4, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0}},
      {"mlightcad-block-color.dxf", {0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 5, 2, 3, 0, 0, 0, 0, 0, 6, 0}},
};

// Status, text and counts are EXPECTs, so one bad file does not hide the results of those after
// it. The ASSERTs on single records do end the whole test, which avoids thousands of messages when
// the keys of a large file are off.
TEST(DxfSamples, EveryTextFileReadsCompletelyWithItsRecords) {
  SKIP_WITHOUT_SAMPLES();
  for (const Sample& s : kSampleCounts) {
    SCOPED_TRACE(s.file);
    // A fresh model for each file, so that no records of the previous file enter the counts.
    DxfModel m;
    const DxfReadResult r = ReadDxfFile(m, kSamples / s.file);
    EXPECT_EQ(r.status, DxfReadStatus::Complete) << r.errText;
    EXPECT_EQ(r.errText, "");
    // All 20 counts are compared at once. On a failure gtest prints both arrays, and the position
    // of the difference names the list through Count.
    EXPECT_EQ(CountsOf(m), s.counts);
    // Polyline keys: index i, vertex runs in polyline order.
    for (std::size_t i = 0; i < m.EntPolylines.size(); ++i)
      ASSERT_EQ(m.EntPolylines[i].ihand, static_cast<Integer>(i));
    // A vertex carries the key of its polyline in ihand. Equal neighbours belong to one polyline,
    // and a jump of more than one is allowed because a polyline may have no vertices. A step back
    // would break code that walks both lists once, side by side, as ExplodeLwPolylines is tested
    // to do.
    for (std::size_t i = 1; i < m.EntPolyVertices.size(); ++i)
      ASSERT_LE(m.EntPolyVertices[i - 1].ihand, m.EntPolyVertices[i].ihand);
    // 256 is the DXF colour number for "by layer". A line must leave the reader with an actual
    // colour instead, as the Japanese drawing shows, where a line on a layer of colour 3 has
    // colour 3.
    for (const TAcadLineBlk& l : m.EntLines) ASSERT_NE(l.color, 256);
  }
}

// The block references nested in block definitions and the splines of
// the files that have any (counted independently of this reader, from each
// file's structure); every other file has none.
TEST(DxfSamples, NestedInsertsAndSplines) {
  SKIP_WITHOUT_SAMPLES();
  struct Counts {
    const char* file;
    // The last three are sums over all splines of the file, not values per spline. They agree with
    // the rule knots = control points + degree + 1 at degree 3: two splines with 15 control points
    // together give 15 + 2 * 4 = 23 knots.
    std::size_t blockInserts, splines, controlPoints, fitPoints, knots;
  };
  // A name must be spelled as in kSampleCounts. A row that matches no sample is never looked at,
  // and its file would then be expected to have none of these records.
  const Counts kWith[] = {
      {"acadsharp-sample_AC1009_ascii.dxf", 38, 0, 0, 0, 0},
      {"acadsharp-sample_AC1032_ascii.dxf", 8, 2, 8, 0, 16},
      {"bjnortier-Ceco.NET-Architecture-Tm-53.dxf", 11, 0, 0, 0, 0},
      {"bjnortier-floorplan.dxf", 275, 0, 0, 0, 0},
      {"bjnortier-issue42.dxf", 4, 0, 0, 0, 0},
      {"dxfjson-A_000217.dxf", 14, 0, 0, 0, 0},
      {"dxfparser-api-cw750-details.dxf", 506, 0, 0, 0, 0},
      {"ezdxf-insert_bricscad_level_1.dxf", 9, 0, 0, 0, 0},
      {"ezdxf-uncommon.dxf", 0, 1, 14, 12, 18},
      {"libredwg-2000-TS1.dxf", 0, 1, 7, 5, 11},
      {"libredwg-2018-TS1.dxf", 0, 1, 7, 5, 11},
      {"libredwg-example_2000.dxf", 0, 2, 15, 11, 23},
      {"libredwg-example_2004.dxf", 0, 2, 15, 11, 23},
      {"libredwg-example_2007.dxf", 0, 2, 15, 11, 23},
      {"libredwg-example_2010.dxf", 0, 2, 15, 11, 23},
      {"libredwg-example_2013.dxf", 0, 2, 15, 11, 23},
      {"libredwg-example_2018.dxf", 0, 2, 15, 11, 23},
      {"libredwg-example_r12.dxf", 16, 0, 0, 0, 0},
      {"libredwg-example_r14.dxf", 0, 2, 15, 11, 23},
  };
  for (const Sample& sample : kSampleCounts) {
    SCOPED_TRACE(sample.file);
    // Zeros are the expectation for a file without a row in kWith, so a nested insert or spline
    // turning up in such a file fails the test.
    Counts want{sample.file, 0, 0, 0, 0, 0};
    for (const Counts& c : kWith) {
      // Wrapping one side in a string_view compares the characters. Two plain const char* would
      // compare addresses, which need not be equal for equal literals.
      if (std::string_view(c.file) == sample.file) want = c;
    }
    DxfModel m;
    ASSERT_EQ(ReadDxfFile(m, kSamples / sample.file).status, DxfReadStatus::Complete);
    EXPECT_EQ(m.BlockInserts.size(), want.blockInserts);
    // The count alone would also accept references whose bname was lost.
    for (const TInsertBlk& i : m.BlockInserts) EXPECT_FALSE(i.bname.empty());
    EXPECT_TRUE(m.BlockSplines.empty());
    EXPECT_EQ(m.EntSplines.size(), want.splines);
    // Reset for each file, as the expected sums are per file.
    std::size_t control = 0, fit = 0, knots = 0;
    for (const TSplineBlk& s : m.EntSplines) {
      control += s.control.size();
      fit += s.fit.size();
      knots += s.knots.size();
      // None of the samples may yield weights, so a value wrongly stored as a weight shows up here
      // even when the other sums are right.
      EXPECT_TRUE(s.weights.empty());
    }
    EXPECT_EQ(control, want.controlPoints);
    EXPECT_EQ(fit, want.fitPoints);
    EXPECT_EQ(knots, want.knots);
  }
}

// The first file is the baseline, and each later one is compared with it record by record. This
// catches values that differ between format versions although the counts agree.
TEST(DxfSamples, VersionsOfOneDrawingReadAlike) {
  SKIP_WITHOUT_SAMPLES();
  const char* files[] = {"libredwg-example_2000.dxf", "libredwg-example_2004.dxf",
                         "libredwg-example_2007.dxf", "libredwg-example_2010.dxf",
                         "libredwg-example_2013.dxf", "libredwg-example_2018.dxf"};
  // Parallel to files: versions[i] is what files[i] must report. The loop bound 6 below is the
  // length of both.
  const char* versions[] = {"AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"};
  DxfModel first;
  ASSERT_EQ(ReadDxfFile(first, kSamples / files[0]).version, versions[0]);
  for (int f = 1; f < 6; ++f) {
    SCOPED_TRACE(files[f]);
    DxfModel m;
    EXPECT_EQ(ReadDxfFile(m, kSamples / files[f]).version, versions[f]);
    // Must be an ASSERT, because the loop indexes both lists with the same i and would otherwise
    // run past the end of the shorter one.
    ASSERT_EQ(m.EntPolyVertices.size(), first.EntPolyVertices.size());
    for (std::size_t i = 0; i < m.EntPolyVertices.size(); ++i) {
      // Exact comparison is intended: the same drawing should give identical numbers, not merely
      // close ones. With 3725 vertices per file, stopping at the first difference keeps the output
      // readable.
      ASSERT_EQ(m.EntPolyVertices[i].code10.x, first.EntPolyVertices[i].code10.x) << i;
      ASSERT_EQ(m.EntPolyVertices[i].code10.y, first.EntPolyVertices[i].code10.y) << i;
      ASSERT_EQ(m.EntPolyVertices[i].code42, first.EntPolyVertices[i].code42) << i;
    }
    ASSERT_EQ(m.EntLines.size(), first.EntLines.size());
    for (std::size_t i = 0; i < m.EntLines.size(); ++i) {
      EXPECT_EQ(m.EntLines[i].st.x, first.EntLines[i].st.x);
      EXPECT_EQ(m.EntLines[i].ed.y, first.EntLines[i].ed.y);
      EXPECT_EQ(m.EntLines[i].color, first.EntLines[i].color);
    }
  }
}

// The generated Japanese drawing, in Shift-JIS and in UTF-8 files alike.
TEST(DxfSamples, JapaneseNamesAndTexts) {
  SKIP_WITHOUT_SAMPLES();
  struct Case {
    const char* file;
    const char* version;
    // True where the file holds an MTEXT beside its TEXT. AC1009 is the R12 format, which has no
    // MTEXT entity, so that file yields one text instead of two.
    bool mtext;
  };
  const Case cases[] = {{"ezdxfgen-japanese-AC1009-cp932.dxf", "AC1009", false},
                        {"ezdxfgen-japanese-AC1015-cp932.dxf", "AC1015", true},
                        {"ezdxfgen-japanese-AC1018-cp932.dxf", "AC1018", true},
                        {"ezdxfgen-japanese-AC1024-utf8.dxf", "AC1024", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DxfModel m;
    const DxfReadResult r = ReadDxfFile(m, kSamples / c.file);
    ASSERT_EQ(r.status, DxfReadStatus::Complete) << r.errText;
    EXPECT_EQ(r.version, c.version);
    ASSERT_EQ(m.LayerTable.size(), 6u);
    // Names are compared byte by byte, so both encodings must arrive in the same form as these
    // literals. The compiler has to treat this source and its string literals as UTF-8.
    EXPECT_EQ(m.LayerTable[2].Name, "壁");
    EXPECT_EQ(m.LayerTable[2].color, 3);
    EXPECT_EQ(m.LayerTable[3].Name, "窓");
    EXPECT_EQ(m.LayerTable[3].color, 5);
    EXPECT_EQ(m.LayerTable[4].Name, "寸法線");
    // In a DXF layer table a negative colour marks a layer that is switched off. The sign is kept
    // here, and the text on this layer below has the same -2.
    EXPECT_EQ(m.LayerTable[4].color, -2);
    EXPECT_EQ(m.LayerTable[4].ltype, "CONTINUOUS");
    // The layer the table does not list was added with colour 7.
    EXPECT_EQ(m.LayerTable[5].Name, "未定義レイヤ");
    EXPECT_EQ(m.LayerTable[5].color, 7);
    EXPECT_TRUE(m.LayerTable[5].visible);

    ASSERT_EQ(m.EntLines.size(), 4u);
    EXPECT_EQ(m.EntLines[0].layer, "壁");
    EXPECT_EQ(m.EntLines[0].color, 3);
    EXPECT_EQ(m.EntLines[1].ed.y, 6500.0L);
    EXPECT_EQ(m.EntLines[2].color, 1);
    EXPECT_EQ(m.EntLines[3].layer, "未定義レイヤ");
    // The line has the colour 7 that its added layer was given.
    EXPECT_EQ(m.EntLines[3].color, 7);
    ASSERT_EQ(m.EntCircles.size(), 1u);
    EXPECT_EQ(m.EntCircles[0].color, 5);
    EXPECT_EQ(m.EntCircles[0].hankei, 600.0);
    ASSERT_EQ(m.EntArcs.size(), 1u);
    EXPECT_EQ(m.EntArcs[0].ed, 90.0);
    ASSERT_EQ(m.EntPolylines.size(), 1u);
    EXPECT_EQ(m.EntPolylines[0].layer, "窓");
    EXPECT_EQ(m.EntPolylines[0].color, 5);
    // Bit 1 is the closed flag. Masking it leaves the other flag bits free to differ between the
    // files.
    EXPECT_EQ(m.EntPolylines[0].code70 & 1, 1);
    ASSERT_EQ(m.EntPolyVertices.size(), 4u);
    EXPECT_EQ(m.EntPolyVertices[2].code10.y, 2500.0L);

    // An ASSERT, since the checks below index the first text and, with mtext, the second.
    ASSERT_EQ(m.EntTexts.size(), c.mtext ? 2u : 1u);
    EXPECT_EQ(m.EntTexts[0].str, "右立面図 縮尺1/100");
    EXPECT_EQ(m.EntTexts[0].layer, "寸法線");
    EXPECT_EQ(m.EntTexts[0].color, -2);
    if (c.mtext) {
      EXPECT_TRUE(m.EntTexts[1].mtflag);
      // The C++ literal stands for a single backslash and P, the MTEXT code for a new paragraph.
      // It must stay in the string as written, not turn into a line break.
      EXPECT_EQ(m.EntTexts[1].str, "南側立面\\P玄関ドア");
    }
  }
}

TEST(DxfSamples, Utf8TextOfLaterVersions) {
  SKIP_WITHOUT_SAMPLES();
  DxfModel m;
  ASSERT_EQ(ReadDxfFile(m, kSamples / "dxfjson-tc1.dxf").status, DxfReadStatus::Complete);
  DxfModel chinese;
  ASSERT_EQ(ReadDxfFile(chinese, kSamples / "mlightcad-block-color.dxf").status,
            DxfReadStatus::Complete);
  // E4, E5 and E6 are the UTF-8 lead bytes of U+4000 to U+6FFF, where many Chinese characters lie.
  // Continuation bytes run from 80 to BF, so a hit cannot be the middle of another character. One
  // hit in any text is enough; the wording is not compared.
  bool anyCjk = false;
  for (const TTextBlk& t : chinese.EntTexts) anyCjk |= t.str.find("\xE5") != std::string::npos ||
                                                       t.str.find("\xE6") != std::string::npos ||
                                                       t.str.find("\xE4") != std::string::npos;
  EXPECT_TRUE(anyCjk);
}

TEST(DxfSamples, Cp1252LayerNameWithThatCodePage) {
  SKIP_WITHOUT_SAMPLES();
  DxfReadOptions options;
  // The é is the single byte E9 in code page 1252 but two bytes in UTF-8. The name below can
  // therefore match only if the reader uses this option and converts the byte.
  options.codePage = 1252;
  DxfModel m;
  ASSERT_EQ(ReadDxfFile(m, kSamples / "bjnortier-issue52.dxf", options).status,
            DxfReadStatus::Complete);
  bool found = false;
  for (const TLayer& l : m.LayerTable) found |= l.Name == "tracé";
  EXPECT_TRUE(found);
}

// Files as other writers leave them: bytes after 0/EOF (a Ctrl-Z, junk
// lines), an MTEXT with an embedded object.
TEST(DxfSamples, OtherWritersFilesReadWhole) {
  SKIP_WITHOUT_SAMPLES();
  // SKIP_WITHOUT_SAMPLES looks only at the parent folder, so this subfolder has to be present
  // whenever the parent is.
  const std::filesystem::path thirdParty = kSamples / "third-party";
  for (const char* file : {"ezdxf-R12_with_trash_beyond_EOF.dxf", "libredwg-r2.10_entities.dxf"}) {
    SCOPED_TRACE(file);
    DxfModel m;
    const DxfReadResult r = ReadDxfFile(m, thirdParty / file);
    EXPECT_EQ(r.status, DxfReadStatus::Complete) << r.errText;
  }
  DxfModel m;
  ASSERT_EQ(ReadDxfFile(m, thirdParty / "netdxf-sample-head.dxf").status, DxfReadStatus::Complete);
  bool found = false;
  for (const TTextBlk& t : m.EntTexts) {
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of a long text.
    if (!t.mtflag || t.str.rfind("This is a sample multiline text.", 0) != 0) continue;
    found = true;
    // Its own insertion point and height, not its columns'.
    EXPECT_EQ(t.pt10.x, 210.0L);
    EXPECT_EQ(t.pt10.y, -10.0L);
    EXPECT_EQ(t.code40, 7.5);
  }
  // Without this the test would pass when no text matched, because the checks in the loop would
  // never run.
  EXPECT_TRUE(found);
}

TEST(DxfSamples, BinaryDxfIsRejectedAtItsFirstLine) {
  SKIP_WITHOUT_SAMPLES();
  DxfModel m;
  const DxfReadResult r = ReadDxfFile(m, kSamples / "ezdxf-bin_dxf_r2000.dxf");
  EXPECT_EQ(r.status, DxfReadStatus::ReadError);
  // A text DXF alternates a group code line with a value line, and the opening words of a binary
  // DXF are no group code. The message quotes both lines of the failed pair. The first 23
  // characters end just after "/2:", which leaves the binary bytes of the second line out of the
  // comparison.
  EXPECT_EQ(r.errText.substr(0, 23), "1:AutoCAD Binary DXF/2:");
  EXPECT_EQ(r.version, "");
  EXPECT_TRUE(m.EntLines.empty());
  // Even after a failed read the model holds one layer, so code that uses it must not take an
  // empty layer table as the sign of failure. The rows of kSampleCounts likewise have at least one
  // layer each.
  ASSERT_EQ(m.LayerTable.size(), 1u);
}

}  // namespace
}  // namespace kavex
