// The reader: versions and string decoding, tables, progress, the read
// error, the missing and busy files, and broken or near-miss inputs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "dxf_fixture.h"
#include "tests/support/temp_dir.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace kavex {
namespace {

using test::Entities;
using test::Header;
using test::LayerTable;
using test::Pairs;
using test::RecordingProgress;


// The same layer name is given in each case as the bytes its version calls for, so choosing the
// wrong decoder would spoil the comparison with 壁. Versions from AC1021 up read as UTF-8. Lower
// ones, and a file with no HEADER, read as code page 932, because these texts name no code page of
// their own.
TEST(DxfReader, VersionDecidesHowStringsDecode) {
  // 壁 in Shift-JIS (code page 932) and in UTF-8.
  const std::string sjis = "\x95\xC7";
  const std::string utf8 = "\xE5\xA3\x81";
  struct Case {
    const char* version;  // nullptr: no HEADER at all
    std::string layerBytes;
    bool utf8;
  };
  const Case cases[] = {
      {"AC1009", sjis, false}, {"AC1015", sjis, false}, {"AC1018", sjis, false},
      {"AC1021", utf8, true},  {"AC1024", utf8, true},  {"AC1027", utf8, true},
      {"AC1032", utf8, true},  {nullptr, sjis, false},
      // Compared code unit by code unit: a longer string is not smaller.
      {"AC1021X", utf8, true}, {"AC102", sjis, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version ? c.version : "(none)");
    const std::string text = (c.version ? Header(c.version) : std::string()) +
                             Entities("0/LINE|8/" + c.layerBytes + "|6/dashed");
    DxfModel m;
    const DxfReadResult r = ReadDxfBuffer(m, text);
    EXPECT_EQ(r.status, DxfReadStatus::Complete);
    // With no HEADER the version comes back as an empty string, and the read still counts as
    // complete.
    EXPECT_EQ(r.version, c.version ? c.version : "");
    ASSERT_EQ(m.EntLines.size(), 1u);
    EXPECT_EQ(m.EntLines[0].layer, "壁");
    // Line type names come out in upper case, while the layer name keeps its spelling.
    EXPECT_EQ(m.EntLines[0].ltype, "DASHED");
  }
}

TEST(DxfReader, UndecodableBytesAreReplacedNotFatal) {
  // A lone lead byte in Shift-JIS; a stray continuation byte in UTF-8.
  DxfModel m;
  // The lead byte 0x81 stands right before the line feed. Lines are split on raw bytes before
  // decoding, so it cannot swallow the line end and merge the TEXT with the LINE after it.
  DxfReadResult r = ReadDxfBuffer(m, Header("AC1018") + Entities("0/TEXT|1/a\x81|0/LINE|8/b\xFF"));
  EXPECT_EQ(r.status, DxfReadStatus::Complete);
  ASSERT_EQ(m.EntTexts.size(), 1u);
  // Only the "a" is pinned down; what stands in for the lone lead byte is left open.
  EXPECT_EQ(m.EntTexts[0].str.substr(0, 1), "a");
  // Reading into the same model again replaces its lists, so there is one text afterwards and not
  // two.
  r = ReadDxfBuffer(m, Header("AC1024") + Entities("0/TEXT|1/a\x80z"));
  ASSERT_EQ(m.EntTexts.size(), 1u);
  // The stray 0x80 becomes U+FFFD, which is EF BF BD in UTF-8, and the "z" after it survives.
  EXPECT_EQ(m.EntTexts[0].str, "a\xEF\xBF\xBDz");
}

TEST(DxfReader, CodePageOfOlderFilesIsAnOption) {
  DxfReadOptions options;
  options.codePage = 1252;
  DxfModel m;
  // Byte 0xE9 is é in code page 1252, and strings are kept as UTF-8, hence C3 A9 below. The option
  // matters here because AC1018 is below the UTF-8 versions.
  ReadDxfBuffer(m, Header("AC1018") + Entities("0/LINE|8/trac\xE9"), options);
  ASSERT_EQ(m.EntLines.size(), 1u);
  EXPECT_EQ(m.EntLines[0].layer, "trac\xC3\xA9");
}

// The LTYPE table comes first to show that its records do not end up among the layers. Rows are
// kept in file order, duplicates included, and a record without groups 62 and 6 gets colour 7 and
// CONTINUOUS. The LINE has no group 62, so its colour comes from its layer at the end of the read.
TEST(DxfReader, LayerTable) {
  const std::string text = Pairs(
      "0/SECTION|2/TABLES|0/TABLE|2/LTYPE|0/LTYPE|2/DASHED|0/ENDTAB|"
      "0/TABLE|2/LAYER|70/3|0/LAYER|2/A|70/4|62/-3|6/hidden|"
      "0/LAYER|2/NoColour|0/LAYER|2/A|62/9|0/ENDTAB|0/ENDSEC");
  DxfModel m;
  ReadDxfBuffer(m, text + Entities("0/LINE|8/A"));
  ASSERT_EQ(m.LayerTable.size(), 3u);
  EXPECT_EQ(m.LayerTable[0].Name, "A");
  // The sign of a layer colour is kept, and neither it nor the 4 in group 70 clears `visible`
  // below.
  EXPECT_EQ(m.LayerTable[0].color, -3);
  EXPECT_EQ(m.LayerTable[0].code70, 4);
  EXPECT_EQ(m.LayerTable[0].ltype, "HIDDEN");
  EXPECT_TRUE(m.LayerTable[0].visible);
  EXPECT_EQ(m.LayerTable[1].Name, "NoColour");
  EXPECT_EQ(m.LayerTable[1].color, 7);
  EXPECT_EQ(m.LayerTable[1].ltype, "CONTINUOUS");
  // Two rows of one name: the first one's colour counts.
  EXPECT_EQ(m.EntLines[0].color, -3);
}

// The UCS record also carries groups 2, 40 and 41. If the reader went on filling the last view
// after ENDTAB, "Back" would turn into "Mine" with a height and width of 99.
TEST(DxfReader, ViewTableFollowedByOtherTables) {
  const std::string text = Pairs(
      "0/SECTION|2/TABLES|0/TABLE|2/VIEW|70/2|"
      "0/VIEW|2/Front|40/100|41/200|10/1.5|20/2.5|70/1|"
      "0/VIEW|2/Back|40/30|41/40|10/-1|20/-2|0/ENDTAB|"
      "0/TABLE|2/UCS|0/UCS|2/Mine|40/99|41/99|0/ENDTAB|0/ENDSEC");
  DxfModel m;
  ReadDxfBuffer(m, text);
  ASSERT_EQ(m.ViewTable.size(), 2u);
  EXPECT_EQ(m.ViewTable[0].name, "Front");
  EXPECT_EQ(m.ViewTable[0].height, 100.0);
  EXPECT_EQ(m.ViewTable[0].width, 200.0);
  EXPECT_EQ(m.ViewTable[0].center.x, 1.5L);
  EXPECT_EQ(m.ViewTable[0].center.y, 2.5L);
  EXPECT_EQ(m.ViewTable[0].code70, 1);
  EXPECT_EQ(m.ViewTable[1].name, "Back");
  EXPECT_EQ(m.ViewTable[1].height, 30.0);
  EXPECT_EQ(m.ViewTable[1].width, 40.0);
}

// The groups a table record or a block header reads must convert; the
// groups it does not read may hold anything.
TEST(DxfReader, TableAndBlockHeaderValues) {
  const std::string view = "0/SECTION|2/TABLES|0/TABLE|2/VIEW|0/VIEW|";
  const std::string layer = "0/SECTION|2/TABLES|0/TABLE|2/LAYER|0/LAYER|";
  const std::string block = "0/SECTION|2/BLOCKS|0/BLOCK|";
  struct Case {
    std::string pairs;
    std::string errText;  // empty: a complete read
  };
  // An empty value fails where a number is read, as in "41/". Group 40 of a view cannot hold
  // 1e400, and group 70 must be a whole number within range. None of these texts closes its table
  // or section, and that alone is no error.
  const Case cases[] = {
      {view + "10/1,5", "11:10/12:1,5"},
      {view + "20/y", "11:20/12:y"},
      {view + "40/1e400", "11:40/12:1e400"},
      {view + "41/", "11:41/12:"},
      {view + "70/99999999999", "11:70/12:99999999999"},
      {view + "30/junk|11/junk|62/junk", ""},
      {layer + "62/red", "11:62/12:red"},
      {layer + "70/1.5", "11:70/12:1.5"},
      {layer + "10/junk|40/junk", ""},
      {block + "10/x", "7:10/8:x"},
      {block + "30/1,5", "7:30/8:1,5"},
      {block + "70/junk|40/junk", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairs);
    DxfModel m;
    const DxfReadResult r = ReadDxfBuffer(m, Pairs(c.pairs));
    EXPECT_EQ(r.status, c.errText.empty() ? DxfReadStatus::Complete : DxfReadStatus::ReadError);
    EXPECT_EQ(r.errText, c.errText);
  }

  DxfModel m;
  // The groups come in an unusual order, with the layer before the name, since each is stored by
  // its code and not by its position.
  ReadDxfBuffer(m, Pairs(block + "8/Wall|2/B1|6/hidden|10/1|20/2|30/3|0/ENDBLK|0/ENDSEC"));
  ASSERT_EQ(m.BlockHeaders.size(), 1u);
  const TBlockBlk& b = m.BlockHeaders[0];
  EXPECT_EQ(b.layer, "Wall");
  EXPECT_EQ(b.name, "B1");
  EXPECT_EQ(b.ltype, "HIDDEN");
  EXPECT_EQ(b.base.x, 1.0L);
  EXPECT_EQ(b.base.y, 2.0L);
  EXPECT_EQ(b.base.z, 3.0L);
}

// The value is parsed as a wider integer and then cut to a signed 16-bit one: 65539 is 65536 + 3
// and gives 3, -65535 is -65536 + 1 and gives 1. Leading blanks are skipped. A value beyond 32
// bits is a read error instead, as BrokenAndNearMissInputs shows.
TEST(DxfReader, IntegersKeepTheirLow16Bits) {
  DxfModel m;
  const DxfReadResult r = ReadDxfBuffer(m, Entities("0/LINE|62/65539|0/LINE|62/-65535|0/LINE|62/   -2"));
  EXPECT_EQ(r.status, DxfReadStatus::Complete);
  ASSERT_EQ(m.EntLines.size(), 3u);
  EXPECT_EQ(m.EntLines[0].color, 3);
  EXPECT_EQ(m.EntLines[1].color, 1);
  EXPECT_EQ(m.EntLines[2].color, -2);
}

TEST(DxfReader, ListsHoldNoSpareRoomAndTheDefaultLayer) {
  DxfModel m;
  // Old contents, larger than what the read will bring, so that both leftover entries and leftover
  // capacity would show.
  m.EntLines.resize(3);
  m.LayerTable.resize(2);
  // Both entities carry their own colour in group 62, so no layer has to be looked up or added for
  // them.
  const DxfReadResult r = ReadDxfBuffer(m, Entities("0/LINE|62/1|0/CIRCLE|62/2"));
  EXPECT_EQ(r.status, DxfReadStatus::Complete);
  ASSERT_EQ(m.EntLines.size(), 1u);
  EXPECT_EQ(m.EntLines.capacity(), 1u);
  EXPECT_EQ(m.EntCircles.capacity(), 1u);
  // No entity needed a layer colour: the table gets the default layer.
  ASSERT_EQ(m.LayerTable.size(), 1u);
  EXPECT_EQ(m.LayerTable[0].Name, "0");
  EXPECT_EQ(m.LayerTable[0].color, 7);
  EXPECT_EQ(m.LayerTable[0].ltype, "CONTINUOUS");
  // The default layer differs from a row read from a file here: LayerTable expects `visible` to be
  // true for a row that was read.
  EXPECT_FALSE(m.LayerTable[0].visible);
}

TEST(DxfReader, ProgressRisesInStepsOfTwoPercent) {
  // 16,000 bytes of 1000 pairs: about 1015 pairs estimated, so the read
  // reports every 21 pairs, 2 % each.
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "999\ncomment pai\n";
  ASSERT_EQ(text.size(), 16000u);
  // The callback holds a pointer to this recorder, so the recorder must outlive every read that
  // uses the options.
  RecordingProgress progress;
  DxfReadOptions options;
  options.progress = progress.Callback();
  DxfModel m;
  EXPECT_EQ(ReadDxfBuffer(m, text, options).status, DxfReadStatus::Complete);
  // 1000 / 21 is 47 whole steps. The 13 pairs left over bring no report, so a complete read may
  // end below 100, here at 94.
  ASSERT_EQ(progress.percents.size(), 1000u / 21);
  EXPECT_EQ(progress.percents.front(), 2);
  EXPECT_EQ(progress.highest(), 1000 / 21 * 2);
  EXPECT_TRUE(progress.Rising());

  // Far more pairs than estimated: the reports stop at 100.
  RecordingProgress dense;
  options.progress = dense.Callback();
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "0\nX\n";
  ReadDxfBuffer(m, many, options);
  EXPECT_EQ(dense.highest(), 100);
  // Fifty steps of 2 % reach 100; the pairs after that are read without a further report.
  EXPECT_EQ(dense.percents.size(), 50u);
  EXPECT_TRUE(dense.Rising());

  // A read error stops the reports where it happens.
  RecordingProgress failing;
  options.progress = failing.Callback();
  // 4000 bytes of `many` are exactly 1000 pairs, so the "x" falls on a code line, where it cannot
  // be converted. The text after it only makes the file large enough that the failure comes well
  // before 100 %.
  ReadDxfBuffer(m, "0\nX\n" + many.substr(0, 4000) + "x\n" + many, options);
  EXPECT_TRUE(failing.Rising());
  EXPECT_LT(failing.highest(), 100);
}

// A failed read still returns the version and keeps the model as filled so far. It skips the
// closing step that gives entities their layer's colour.
TEST(DxfReader, ReadErrorNamesThePairsLines) {
  DxfModel m;
  // The third pair fails: lines 5 and 6.
  const std::string text = LayerTable("L/3") + Pairs("0/SECTION|2/ENTITIES|0/LINE|8/L|10/1|20/abc");
  const DxfReadResult r = ReadDxfBuffer(m, Header("AC1015") + text);
  EXPECT_EQ(r.status, DxfReadStatus::ReadError);
  EXPECT_EQ(r.version, "AC1015");  // what was read before the error
  // The expected line numbers are counted from the text before the failing pair: 10 lines of
  // header, 24 of layer table and 10 of entities make 44, so the message reads "45:20/46:abc".
  std::size_t lines = 0;
  const std::string before = Header("AC1015") + LayerTable("L/3") + Pairs("0/SECTION|2/ENTITIES|0/LINE|8/L|10/1");
  for (char c : before) lines += c == '\n';
  const std::string n1 = std::to_string(lines + 1), n2 = std::to_string(lines + 2);
  EXPECT_EQ(r.errText, n1 + ":20/" + n2 + ":abc");
  EXPECT_EQ(r.error.codeLine, lines + 1);
  EXPECT_EQ(r.error.codeText, "20");
  EXPECT_EQ(r.error.valueText, "abc");
  // The object being read stays as far as it was filled, unresolved.
  ASSERT_EQ(m.EntLines.size(), 1u);
  EXPECT_EQ(m.EntLines[0].st.x, 1.0L);
  // 256 is the colour of an entity that has no group 62 yet. A complete read would have replaced
  // it with the 3 of layer L.
  EXPECT_EQ(m.EntLines[0].color, 256);
  EXPECT_EQ(m.LayerTable.size(), 1u);

  // Here the code line itself is bad. It is quoted as it stands, leading blank included.
  const DxfReadResult third = ReadDxfBuffer(m, "0\nSECTION\n2\nENTITIES\n 1x\nLINE\n");
  EXPECT_EQ(third.errText, "5: 1x/6:LINE");
  EXPECT_EQ(third.error.codeLine, 5u);
  EXPECT_EQ(third.error.codeText, " 1x");
  EXPECT_EQ(third.error.valueText, "LINE");
  // A complete read names no pair.
  EXPECT_EQ(ReadDxfBuffer(m, "0\nEOF\n").error.codeLine, 0u);
}

TEST(DxfReader, MessageQuotesShiftJisLinesAsText) {
  DxfModel m;
  // The bad line is in the code position, and there is no header to name a code page. The message
  // therefore decodes it as code page 932, like any string of an older file.
  const DxfReadResult r = ReadDxfBuffer(m, "0\nLINE\n\x95\xC7\nx\n");
  EXPECT_EQ(r.errText, "3:壁/4:x");
  EXPECT_EQ(r.error.codeText, "壁");
}

TEST(DxfReader, LongLinesAreCutInTheMessage) {
  DxfModel m;
  // 10000 characters are cut to the first 4096 and marked with "…". The cut affects only the
  // quoted text: the value line is still number 2.
  const DxfReadResult r = ReadDxfBuffer(m, std::string(10000, 'A') + "\nvalue\n");
  EXPECT_EQ(r.status, DxfReadStatus::ReadError);
  EXPECT_EQ(r.errText, "1:" + std::string(4096, 'A') + "…/2:value");
}

// How a binary DXF file begins: its sentinel, then binary group codes.
const char kBinaryStart[] = "AutoCAD Binary DXF\r\n\x1a\x00\x00\x00SECTION\x00\x02\x00HEADER\x00\x09\x00$ACADVER\x00";

// Broken and near-miss inputs, each with the outcome the reader documents.
TEST(DxfReader, BrokenAndNearMissInputs) {
  const std::string good = Header("AC1015") + LayerTable("L/3") + Entities("0/LINE|8/L|10/1|11/2");
  // The length is passed because the text holds NULs, at which a plain C string would end; the - 1
  // drops the terminator.
  const std::string binary(kBinaryStart, sizeof kBinaryStart - 1);
  std::string withNul = Entities("0/TEXT|1/a");
  // The NUL goes in front of the "a", inside the value line. A reader that treated text as C
  // strings would lose the rest.
  withNul.insert(withNul.find("a\n"), 1, '\0');
  // Lines end only at LF, so a text with CR alone is one long line, and that line is no group
  // code.
  std::string crOnly = good;
  for (char& c : crOnly)
    if (c == '\n') c = '\r';
  // All digits, so it looks like a group code until its range is checked. With no line feed there
  // is no value line either, hence the empty quote after "2:".
  const std::string hugeLine(100u * 1024u * 1024u, '7');

  struct Case {
    const char* name;
    std::string text;
    DxfReadStatus status;
    std::string errText;  // "*": any
    std::size_t lines;    // LINE records expected
  };
  const Case cases[] = {
      {"complete", good, DxfReadStatus::Complete, "", 1},
      {"CR LF line ends", Pairs(std::string("0/SECTION|2/ENTITIES|0/LINE|10/1|0/ENDSEC"), "\r\n"),
       DxfReadStatus::Complete, "", 1},
      {"empty file", "", DxfReadStatus::Complete, "", 0},
      {"binary DXF", binary, DxfReadStatus::ReadError, "*", 0},
      {"CR-only line ends", crOnly, DxfReadStatus::ReadError, "*", 0},
      {"100 MB single line", hugeLine, DxfReadStatus::ReadError, "1:" + std::string(4096, '7') + "…/2:", 0},
      {"NUL inside a text", withNul, DxfReadStatus::Complete, "", 0},
      {"NUL in a code line", std::string("0\0\nLINE\n", 7), DxfReadStatus::ReadError,
       std::string("1:0\0/2:LINE", 11), 0},
      {"code with letters", Entities("0/LINE|1O/5"), DxfReadStatus::ReadError, "7:1O/8:5", 1},
      {"code with a trailing blank", Entities("0/LINE|10 /5"), DxfReadStatus::ReadError, "7:10 /8:5", 1},
      {"code with leading blanks", Entities("   0/LINE|  10/5"), DxfReadStatus::Complete, "", 1},
      {"code with a sign", Entities("+0/LINE|+10/-5"), DxfReadStatus::Complete, "", 1},
      {"code beyond 32 bits", Entities("2147483648/x"), DxfReadStatus::ReadError, "5:2147483648/6:x", 0},
      {"largest code", Entities("2147483647/x|-2147483648/y"), DxfReadStatus::Complete, "", 0},
      {"empty code line", Entities("/x"), DxfReadStatus::ReadError, "5:/6:x", 0},
      {"real with a comma", Entities("0/LINE|10/1,5"), DxfReadStatus::ReadError, "7:10/8:1,5", 1},
      {"real with a trailing blank", Entities("0/LINE|10/1.5 "), DxfReadStatus::Complete, "", 1},
      {"real that is empty", Entities("0/LINE|10/"), DxfReadStatus::ReadError, "7:10/8:", 1},
      {"real spelled inf", Entities("0/LINE|10/inf"), DxfReadStatus::ReadError, "7:10/8:inf", 1},
      {"huge coordinate", Entities("0/LINE|10/1e4000"), DxfReadStatus::Complete, "", 1},
      {"coordinate beyond range", Entities("0/LINE|10/1e5000"), DxfReadStatus::ReadError, "7:10/8:1e5000", 1},
      {"thickness beyond a double", Entities("0/LINE|39/1e400"), DxfReadStatus::ReadError, "7:39/8:1e400", 1},
      {"colour beyond 32 bits", Entities("0/LINE|62/99999999999"), DxfReadStatus::ReadError, "7:62/8:99999999999", 1},
      {"colour not a number", Entities("0/LINE|62/red"), DxfReadStatus::ReadError, "7:62/8:red", 1},
      {"unread group with junk", Entities("0/LINE|5/zz|999/1,5|1071/x"), DxfReadStatus::Complete, "", 1},
      {"cut after a code line", Pairs("0/SECTION|2/ENTITIES|0/LINE") + "10\n", DxfReadStatus::ReadError, "7:10/8:", 1},
      {"cut after a code line, string", Pairs("0/SECTION|2/ENTITIES|0/LINE") + "8", DxfReadStatus::Complete, "", 1},
      {"cut inside a number", Pairs("0/SECTION|2/ENTITIES|0/LINE") + "10\n1.", DxfReadStatus::Complete, "", 1},
      {"cut inside a keyword", Pairs("0/SECTION|2/ENTITIES") + "0\nLIN", DxfReadStatus::Complete, "", 0},
      {"cut inside the header", Pairs("0/SECTION|2/HEADER|9/$ACADVER"), DxfReadStatus::Complete, "", 0},
      {"cut inside a table", Pairs("0/SECTION|2/TABLES|0/TABLE|2/LAYER|0/LAYER|2/X|70/0"),
       DxfReadStatus::Complete, "", 0},
      {"cut after a table's code line", Pairs("0/SECTION|2/TABLES|0/TABLE|2/LAYER|0/LAYER|2/X") + "62",
       DxfReadStatus::ReadError, "13:62/14:", 0},
      {"cut inside a block", Pairs("0/SECTION|2/BLOCKS|0/BLOCK|2/B|0/LINE|10/1"), DxfReadStatus::Complete, "", 0},
      // Writers leave bytes after the end; the read stops at 0/EOF.
      {"a blank line after EOF", good + "\n", DxfReadStatus::Complete, "", 1},
      {"blanks, Ctrl-Z and NUL after EOF", good + "  \r\n\x1a" + std::string(3, '\0'),
       DxfReadStatus::Complete, "", 1},
      {"junk after EOF", good + "junk\nmore\n", DxfReadStatus::Complete, "", 1},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + good, DxfReadStatus::Complete, "", 1},
      {"byte-order mark later", std::string(good).insert(good.find("2\nENTITIES"), "\xEF\xBB\xBF"),
       DxfReadStatus::ReadError, "*", 0},
      {"no line end at the end", good.substr(0, good.size() - 1), DxfReadStatus::Complete, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh model for each case, so the LINE count owes nothing to the case before.
    DxfModel m;
    const DxfReadResult r = ReadDxfBuffer(m, c.text);
    EXPECT_EQ(r.status, c.status);
    if (c.errText != "*") {
      EXPECT_EQ(r.errText, c.errText);
    } else {
      // For the "*" cases only the presence of a message is checked, not its wording.
      EXPECT_FALSE(r.errText.empty());
    }
    EXPECT_EQ(m.EntLines.size(), c.lines);
    // The layer table has at least one row after every outcome, failed reads included, so callers
    // can count on a first layer.
    EXPECT_FALSE(m.LayerTable.empty());
  }
}

// Strings as real writers leave them: the file's code page, a byte-order
// mark, an MTEXT's embedded object.
TEST(DxfReader, TextsFollowTheFilesOwnMarks) {
  // An empty argument leaves the $DWGCODEPAGE variable out of the header altogether, which differs
  // from naming an unknown one.
  auto header = [](const std::string& codePage) {
    return Pairs("0/SECTION|2/HEADER|9/$ACADVER|1/AC1015" +
                 (codePage.empty() ? std::string() : "|9/$DWGCODEPAGE|3/" + codePage) + "|0/ENDSEC");
  };
  // Code page 0 means that the caller makes no choice, so the file's own marks decide.
  auto text = [](const std::string& file, unsigned codePage = 0) {
    DxfModel m;
    DxfReadOptions options;
    options.codePage = codePage;
    EXPECT_EQ(ReadDxfBuffer(m, file, options).status, DxfReadStatus::Complete);
    return m.EntTexts.empty() ? std::string("(none)") : m.EntTexts[0].str;
  };
  const std::string latin = Entities("0/TEXT|8/L|1/trac\xE9");
  const std::string japanese = Entities("0/TEXT|8/L|1/\x95\xC7");
  EXPECT_EQ(text(header("ANSI_1252") + latin), "tracé");
  // The name of the code page is matched without regard to case.
  EXPECT_EQ(text(header("ansi_1252") + latin), "tracé");
  EXPECT_EQ(text(header("ANSI_932") + japanese), "壁");
  EXPECT_EQ(text(header("") + japanese), "壁");         // none: the system's (932 here)
  EXPECT_EQ(text(header("UTF8") + japanese), "壁");     // not a code page it knows
  // In code page 932 the byte 0xE9 is the first half of a two-byte character, so it cannot come
  // out as é. That proves the option overrides the ANSI_1252 in the file.
  EXPECT_NE(text(header("ANSI_1252") + latin, 932), "tracé");  // the caller's counts most
  // A byte-order mark: UTF-8 whatever the version says.
  EXPECT_EQ(text("\xEF\xBB\xBF" + header("ANSI_1252") + Entities("0/TEXT|1/\xE5\xA3\x81")), "壁");

  // The groups after an MTEXT's 101 are its embedded object's.
  DxfModel m;
  // The embedded object repeats codes 10, 20, 40 and 1. Were they read as the MTEXT's own, they
  // would overwrite its point, its height value and its text with 99, 7 and "other". The next
  // group 0 ends the skipping.
  ReadDxfBuffer(m, Entities("0/MTEXT|8/L|10/1|20/2|40/2.5|1/own|101/Embedded Object|70/1|10/99|"
                            "20/99|40/7|1/other|0/MTEXT|8/L|1/next"));
  ASSERT_EQ(m.EntTexts.size(), 2u);
  EXPECT_EQ(m.EntTexts[0].str, "own");
  EXPECT_EQ(m.EntTexts[0].pt10.x, 1.0L);
  EXPECT_EQ(m.EntTexts[0].pt10.y, 2.0L);
  EXPECT_EQ(m.EntTexts[0].code40, 2.5);
  EXPECT_EQ(m.EntTexts[1].str, "next");  // the next object reads its own again
}

TEST(DxfReader, BinaryDxfFailsAtItsFirstLine) {
  const std::string binary(kBinaryStart, sizeof kBinaryStart - 1);
  DxfModel m;
  const DxfReadResult r = ReadDxfBuffer(m, binary);
  EXPECT_EQ(r.status, DxfReadStatus::ReadError);
  // The sentinel ends in CR LF, so it makes up the first line. 23 characters cover "1:", the 18 of
  // the sentinel and "/2:"; the binary bytes quoted after that are not compared.
  EXPECT_EQ(r.errText.substr(0, 23), "1:AutoCAD Binary DXF/2:");
}

TEST(DxfReader, MissingFile) {
  const test::TempDir dir("kavex_dxf_reader_");
  RecordingProgress progress;
  DxfReadOptions options;
  options.progress = progress.Callback();
  DxfModel m;
  // Stale entries and a stale message: a read that finds no file must clear both and not leave the
  // last drawing in place.
  m.EntLines.resize(4);
  std::string errText = "stale";
  // ReadDxf gives an empty version and an empty message for a missing file, so it does not say
  // that the file was absent; the status from ReadDxfFile does.
  const std::string version = ReadDxf(m, dir.path() / "none.dxf", errText, options);
  EXPECT_EQ(version, "");
  EXPECT_EQ(errText, "");
  EXPECT_TRUE(m.EntLines.empty());
  ASSERT_EQ(m.LayerTable.size(), 1u);
  EXPECT_EQ(m.LayerTable[0].Name, "0");
  EXPECT_TRUE(progress.percents.empty());
  // A folder is no file either.
  EXPECT_EQ(ReadDxfFile(m, dir.path()).status, DxfReadStatus::NoFile);
}

TEST(DxfReader, FileWithJapaneseNameAndCrLf) {
  const test::TempDir dir("kavex_dxf_reader_");
  // The header ends its lines with LF and the entities with CR LF, so both kinds occur in one
  // file.
  const auto path = dir.Write("右立面.dxf", Header("AC1015") +
                                               Pairs("0/SECTION|2/ENTITIES|0/LINE|10/1|0/ENDSEC", "\r\n"));
  RecordingProgress progress;
  DxfReadOptions options;
  options.progress = progress.Callback();
  DxfModel m;
  std::string errText;
  EXPECT_EQ(ReadDxf(m, path, errText, options), "AC1015");
  EXPECT_EQ(errText, "");
  ASSERT_EQ(m.EntLines.size(), 1u);
  // A few pairs, estimated from the file's size: reported as they come.
  EXPECT_TRUE(progress.Rising());
}

TEST(DxfReader, FileReadInBlocksMatchesTheBufferRead) {
  // Larger than one read block, with a line longer than a block too.
  std::string body;
  for (int i = 0; i < 60000; ++i) body += "0/LINE|8/L" + std::to_string(i % 7) + "|10/" + std::to_string(i) + "|";
  // 3 << 20 is 3,145,728 characters in one value line, so the reader's buffer has to grow in the
  // middle of the file.
  body += "0/TEXT|1/" + std::string(3u << 20, 'x');
  const std::string text = Entities(body);
  const test::TempDir dir("kavex_dxf_reader_");
  const auto path = dir.Write("big.dxf", text);
  DxfModel fromFile, fromBuffer;
  EXPECT_EQ(ReadDxfFile(fromFile, path).status, DxfReadStatus::Complete);
  EXPECT_EQ(ReadDxfBuffer(fromBuffer, text).status, DxfReadStatus::Complete);
  ASSERT_EQ(fromFile.EntLines.size(), 60000u);
  ASSERT_EQ(fromBuffer.EntLines.size(), 60000u);
  // ASSERT stops at the first difference, where EXPECT could print up to 120,000 failures.
  for (std::size_t i = 0; i < 60000; ++i) {
    ASSERT_EQ(fromFile.EntLines[i].st.x, fromBuffer.EntLines[i].st.x);
    ASSERT_EQ(fromFile.EntLines[i].layer, fromBuffer.EntLines[i].layer);
  }
  ASSERT_EQ(fromFile.EntTexts.size(), 1u);
  EXPECT_EQ(fromFile.EntTexts[0].str.size(), 3u << 20);
  // The file has no LAYER table. Entities without a colour of their own each need a layer, and a
  // row is added once per name: i % 7 gives seven names, and the TEXT without group 8 adds the
  // empty one.
  EXPECT_EQ(fromFile.LayerTable.size(), 8u);  // L0..L6 and the text's unnamed layer
}

// Makes a path that exists but cannot be read as a file, for as long as the object lives. The
// means differ by platform, so a test must check ok() before it relies on the state.
class BusyFile {
 public:
#ifdef _WIN32
  // Held open by "another program" that shares it with nobody.
  explicit BusyFile(const std::filesystem::path& path) {
    // There is no _O_CREAT, so the file must already exist. _SH_DENYRW refuses other opens for
    // reading or writing until the descriptor is closed.
    _wsopen_s(&fd_, path.c_str(), _O_RDWR | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE);
  }
  ~BusyFile() {
    // Closing lets the file be opened and deleted again, so this object has to go before the
    // folder that holds it is cleaned up.
    if (fd_ >= 0) _close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
#else
  // A named pipe: there, but no file to read.
  explicit BusyFile(const std::filesystem::path& path) {
    // mkfifo fails if the name is taken, so the ordinary file has to go first. Nothing ever writes
    // to the pipe: a plain blocking open for reading would wait forever, so the reader must find
    // out what the path is before that.
    std::filesystem::remove(path);
    ok_ = ::mkfifo(path.c_str(), 0600) == 0;
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
#endif
};

TEST(DxfReader, BusyFile) {
  const test::TempDir dir("kavex_dxf_reader_");
  const auto path = dir.Write("busy.dxf", Entities("0/LINE"));
  // Declared after `dir`, so it is destroyed first and the file is released before the folder
  // goes.
  BusyFile busy(path);
  ASSERT_TRUE(busy.ok());

  RecordingProgress progress;
  DxfReadOptions options;
  options.progress = progress.Callback();
  DxfModel m;
  m.EntLines.resize(2);
  std::string errText;
  EXPECT_EQ(ReadDxf(m, path, errText, options), "");
  // This message is what tells a busy file from a missing one, for which ReadDxf leaves the text
  // empty. The model is cleared to the default layer in both cases.
  EXPECT_EQ(errText, "busy");
  EXPECT_TRUE(m.EntLines.empty());
  ASSERT_EQ(m.LayerTable.size(), 1u);
  EXPECT_TRUE(progress.percents.empty());
  EXPECT_EQ(ReadDxfFile(m, path, options).status, DxfReadStatus::Busy);
}

}  // namespace
}  // namespace kavex
