#include "tools/cadstub/cad_session.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cadlink/acad_var.h"
#include "cadlink/window_rules.h"
#include "tests/support/fake_cad.h"

namespace kavex {
namespace {

// The prompts of each edition of the stand-in.
struct EditionPrompts {
  StubLanguage language;
  const char* idle;
  const char* select;
  const char* point;
  const char* insert;
};
constexpr EditionPrompts kEditionPrompts[] = {
    {StubLanguage::Japanese, "コマンド: ", "オブジェクトを選択: ", "点を指定: ",
     "挿入位置を指定 または [基点(B)/尺度(S)/X/Y/Z/回転(R)]: "},
    {StubLanguage::English, "Command: ", "Select objects: ", "Specify point: ",
     "Specify insertion point or [Basepoint/Scale/X/Y/Z/Rotate]: "},
};

// The command texts a capture and an insert type, answered the way the
// system relies on, in each edition with its own prompts: the value of a
// variable and the point of ID read the same in both.
TEST(CadSession, PlaysTheCommandsTheCaptureTypes) {
  for (const EditionPrompts& e : kEditionPrompts) {
    SCOPED_TRACE(e.idle);
    FakeCad cad;
    cad.Session = CadSession(e.language);
    FakeClock clock;
    CadSession& s = cad.Session;
    std::map<std::string, std::string> files;
    s.WriteFile = [&](const std::string& path, const std::string& bytes) {
      files[path] = bytes;
      return true;
    };
    EXPECT_EQ(s.CommandLine(), e.idle);

    cad.SendAcadCommand("\x03\x03LASTPOINT 123,456,789 ");
    EXPECT_EQ(s.CommandLine(), e.idle);
    EXPECT_EQ(s.LastPoint(), (StubPoint{123, 456, 789}));
    cad.SendAcadCommand("SELECT ");
    EXPECT_EQ(s.CommandLine(), e.select);
    const StubPoint click{5, 6, 0};
    s.UserSelects(CadScenario{"  0\r\nEOF\r\n", false}, &click);
    EXPECT_EQ(s.CommandLine(), e.idle);

    EXPECT_EQ(GetAcadVar(cad, clock, "LastPoint"), "5.0000,6.0000,0.0000");
    EXPECT_EQ(s.CommandLine(), e.idle);  // the prompt was cancelled

    cad.SendAcadCommand("FILEDIA 0 ");
    EXPECT_EQ(s.FileDia(), 0);
    cad.SendAcadCommand("DXFOUT C:\\My Tools\\kavex.dxf\rO P \rV 2000 16\r");
    EXPECT_EQ(s.CommandLine(), e.idle);
    ASSERT_EQ(files.count("C:\\My Tools\\kavex.dxf"), 1u);
    EXPECT_EQ(files["C:\\My Tools\\kavex.dxf"], "  0\r\nEOF\r\n");
    cad.SendAcadCommand("FILEDIA 1 ");
    EXPECT_EQ(s.FileDia(), 1);
    cad.SendAcadCommand("ID ");
    EXPECT_EQ(s.CommandLine(), e.point);
    s.UserPicksPoint({100, 50, 0});
    EXPECT_EQ(GetAcadVar(cad, clock, "LastPoint"), "100.0000,50.0000,0.0000");

    cad.SendAcadCommand("\x03\x03-INSERT C:\\My Tools\\kavex_161008_142530.dxf\rS 4000.0 R 0\r");
    EXPECT_EQ(s.CommandLine(), e.insert);
    s.UserPicksPoint({0, 0, 0});
    ASSERT_EQ(s.Inserts().size(), 1u);
    EXPECT_EQ(s.Inserts()[0].path, "C:\\My Tools\\kavex_161008_142530.dxf");
    EXPECT_EQ(s.Inserts()[0].scale, "4000.0");
    EXPECT_EQ(s.Inserts()[0].rotation, "0");
    EXPECT_EQ(EscapeReceived(s.Received().front()), "\\x03\\x03LASTPOINT 123,456,789 ");
  }
}

TEST(CadSession, CancelAndEmptySelection) {
  CadSession s;
  int writes = 0;
  s.WriteFile = [&](const std::string&, const std::string& bytes) {
    ++writes;
    EXPECT_NE(bytes.find("ENTITIES"), std::string::npos);
    return true;
  };
  s.Type("ID ");
  s.UserCancels();
  EXPECT_EQ(s.CommandLine(), "コマンド: ");
  EXPECT_NE(s.History().find("*キャンセル*"), std::string::npos);

  s.Type("SELECT ");
  s.UserSelects(CadScenario{}, nullptr);
  s.Type("DXFOUT x.dxf\rO P \rV 2000 16\r");
  EXPECT_EQ(writes, 1);  // a drawing without entities

  s.Type("SELECT ");
  s.UserSelects(CadScenario{"", true}, nullptr);
  s.Type("DXFOUT x.dxf\rO P \rV 2000 16\r");
  EXPECT_EQ(writes, 1);  // the export failed: no file
  EXPECT_TRUE(s.Idle());
}

// The texts by which cadstub.exe is told what the user does. File names
// may hold blanks; only a last part that reads as x,y,z is the click.
TEST(CadSession, ParsesUserActions) {
  using Verb = UserAction::Verb;
  const struct {
    const char* text;
    Verb verb;
    const char* file;
    std::optional<StubPoint> point;
    int ms;
  } cases[] = {
      {"select C:\\My Files\\house right.dxf 1,1,0", Verb::Select,
       "C:\\My Files\\house right.dxf", StubPoint{1, 1, 0}, 0},
      {"select C:\\My Files\\house right.dxf", Verb::Select, "C:\\My Files\\house right.dxf",
       std::nullopt, 0},
      {"select /tmp/a b/view 2.dxf", Verb::Select, "/tmp/a b/view 2.dxf", std::nullopt, 0},
      {"select /tmp/a b/1,2", Verb::Select, "/tmp/a b/1,2", std::nullopt, 0},  // not x,y,z
      {"select house.dxf 10000.5,-20,3", Verb::Select, "house.dxf", StubPoint{10000.5, -20, 3}, 0},
      {"select -", Verb::Select, "-", std::nullopt, 0},
      {"select - 5,6,0", Verb::Select, "-", StubPoint{5, 6, 0}, 0},
      {"select-fail", Verb::SelectFail, "", std::nullopt, 0},
      {"select-fail a b.dxf 1,2,3", Verb::SelectFail, "a b.dxf", StubPoint{1, 2, 3}, 0},
      {"pick 100,50,0", Verb::Pick, "", StubPoint{100, 50, 0}, 0},
      {"pick 10000, 20000, 0", Verb::Pick, "", StubPoint{10000, 20000, 0}, 0},
      {"pick 1,2", Verb::Pick, "", std::nullopt, 0},
      {"pick a,b,c", Verb::Pick, "", std::nullopt, 0},
      {"pick", Verb::Pick, "", std::nullopt, 0},
      {"cancel", Verb::Cancel, "", std::nullopt, 0},
      {"hang 9000", Verb::Hang, "", std::nullopt, 9000},
      {"wave 1,2,3", Verb::Unknown, "", std::nullopt, 0},
      {"", Verb::Unknown, "", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const UserAction a = ParseUserAction(c.text);
    EXPECT_EQ(a.verb, c.verb) << c.text;
    EXPECT_EQ(a.file, c.file) << c.text;
    EXPECT_EQ(a.point, c.point) << c.text;
    EXPECT_EQ(a.ms, c.ms) << c.text;
  }
}

// A selection named by a path with blanks reads that very file, with and
// without a click, and DXFOUT then exports what it read.
TEST(CadSession, SelectsFromAFileWhosePathHasBlanks) {
  const std::string path = "C:\\My Files\\house right.dxf";
  for (const bool click : {true, false}) {
    SCOPED_TRACE(click);
    CadSession s;
    std::vector<std::string> read;
    std::map<std::string, std::string> files;
    s.ReadFile = [&](const std::string& p) {
      read.push_back(p);
      return std::string("  0\r\nEOF\r\n");
    };
    s.WriteFile = [&](const std::string& p, const std::string& bytes) {
      files[p] = bytes;
      return true;
    };
    s.Type("LASTPOINT 7,8,9 SELECT ");
    s.UserDoes(ParseUserAction("select " + path + (click ? " 1,2,0" : "")));
    EXPECT_TRUE(s.Idle());
    EXPECT_EQ(read, std::vector<std::string>{path});
    EXPECT_EQ(s.LastPoint(), click ? (StubPoint{1, 2, 0}) : (StubPoint{7, 8, 9}));
    s.Type("DXFOUT out.dxf\rO P \rV 2000 16\r");
    EXPECT_EQ(files["out.dxf"], "  0\r\nEOF\r\n");
  }
}

TEST(CadSession, PlaysPicksAndCancelsFromUserActions) {
  CadSession s;
  s.Type("ID ");
  s.UserDoes(ParseUserAction("pick 1,2"));  // not a point: still asking
  EXPECT_EQ(s.CommandLine(), "点を指定: ");
  s.UserDoes(ParseUserAction("pick 1,2,3"));
  EXPECT_EQ(s.LastPoint(), (StubPoint{1, 2, 3}));
  EXPECT_TRUE(s.Idle());
  s.Type("SELECT ");
  s.UserDoes(ParseUserAction("hang 10"));  // nothing for the session itself
  EXPECT_FALSE(s.Idle());
  s.UserDoes(ParseUserAction("cancel"));
  EXPECT_TRUE(s.Idle());
  // The history edit shows each line ended by CR LF.
  EXPECT_EQ(s.HistoryCrlf(),
            "コマンド: ID\r\n"
            "点を指定: 1.0000,2.0000,3.0000\r\n"
            "X = 1.0000     Y = 2.0000     Z = 3.0000\r\n"
            "コマンド: SELECT\r\n"
            "オブジェクトを選択: *キャンセル*\r\n");
}

// In a user coordinate system the stand-in prints and reads points in it,
// as the CAD application does, and tells the system's origin and axes in
// world coordinates; where the user clicks is a world point.
TEST(CadSession, PointsInAMovedAndTurnedUserCoordinateSystem) {
  FakeCad cad;
  FakeClock clock;
  CadSession& s = cad.Session;
  s.SetUcs(StubUcs::Turned({1000, 2000, 0}, 90));
  cad.SendAcadCommand("LASTPOINT 10,20,5 ");
  const StubPoint typed = s.LastPoint();
  EXPECT_NEAR(typed.x, 1000 - 20, 1e-9);
  EXPECT_NEAR(typed.y, 2000 + 10, 1e-9);
  EXPECT_NEAR(typed.z, 5, 1e-9);
  EXPECT_EQ(GetAcadVar(cad, clock, "LastPoint"), "10.0000,20.0000,5.0000");
  EXPECT_EQ(GetAcadVar(cad, clock, "UCSORG"), "1000.0000,2000.0000,0.0000");
  EXPECT_EQ(GetAcadVar(cad, clock, "UCSXDIR"), "0.0000,1.0000,0.0000");
  EXPECT_EQ(GetAcadVar(cad, clock, "UCSYDIR"), "-1.0000,0.0000,0.0000");

  cad.SendAcadCommand("ID ");
  s.UserPicksPoint({1000, 2100, 0});  // 100 along the system's x
  EXPECT_EQ(GetAcadVar(cad, clock, "LastPoint"), "100.0000,0.0000,0.0000");
  EXPECT_NE(s.History().find("X = 100.0000     Y = 0.0000     Z = 0.0000"), std::string::npos)
      << s.History();
}

// The English edition's history, as the capture reads it: its own words
// around the same numbers, nothing Japanese; a restarted CAD application
// is the same edition.
TEST(CadSession, TheEnglishEditionSpeaksEnglishAndAnswersTheSame) {
  FakeCad cad;
  cad.Session = CadSession(StubLanguage::English);
  FakeClock clock;
  CadSession& s = cad.Session;
  cad.SendAcadCommand("ID ");
  s.UserPicksPoint({100, 50, 0});
  EXPECT_EQ(GetAcadVar(cad, clock, "LastPoint"), "100.0000,50.0000,0.0000");

  s.Type("ID ");
  s.UserCancels();
  const std::string history = s.HistoryCrlf();
  EXPECT_NE(history.find("Command: ID\r\n"
                         "Specify point: 100.0000,50.0000,0.0000\r\n"
                         "X = 100.0000     Y = 50.0000     Z = 0.0000\r\n"),
            std::string::npos)
      << history;
  EXPECT_NE(history.find("Enter new value for LASTPOINT <100.0000,50.0000,0.0000>: *Cancel*"),
            std::string::npos)
      << history;
  EXPECT_EQ(history.find("コマンド"), std::string::npos) << history;

  // A restarted CAD application is the same edition.
  cad.Restart();
  EXPECT_EQ(cad.Session.CommandLine(), "Command: ");
}

// In each edition the stand-in's command line is an idle prompt to KAVEX
// exactly while it waits for a command: never at one of its questions.
TEST(CadSession, IdleToKavexExactlyWhenWaitingForACommand) {
  for (const StubLanguage language : {StubLanguage::Japanese, StubLanguage::English}) {
    SCOPED_TRACE(static_cast<int>(language));
    CadSession s(language);
    s.WriteFile = [](const std::string&, const std::string&) { return true; };
    const auto check = [&](const char* typed) {
      s.Type(typed);
      EXPECT_EQ(IsIdlePrompt(s.CommandLine()), s.Idle()) << typed << " -> " << s.CommandLine();
    };
    EXPECT_TRUE(IsIdlePrompt(s.CommandLine()));
    for (const char* typed : {"LASTPOINT ", "1,2,3 ", "'SETVAR ", "LastPoint ", "\x03", "SELECT ",
                              "\r", "FILEDIA ", "0 ", "DXFOUT ", "x.dxf\r", "O ", "P ", "\r",
                              "V ", "2000 ", "16\r", "ID ", "4,5,6 ", "-INSERT ", "x.dxf\r",
                              "S ", "2 ", "R ", "0\r", "\x03", "NOSUCH "}) {
      check(typed);
    }
    EXPECT_TRUE(s.Idle());
  }
}

// The log's readable form of a received text reads back as the text.
TEST(CadSession, EscapedReceivedTextsReadBack) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  const std::string texts[] = {
      "\x03\x03LASTPOINT 123,456,789 ",
      "DXFOUT C:\\My Tools\\kavex.dxf\rO P \rV 2000 16\r",
      "\\x41 \\r \\",  // escapes typed as text
      "a\nb\tc\x7F",
      "-INSERT C:\\図面\\家.dxf\r",
      "",
      everyByte,
  };
  for (const std::string& t : texts) {
    const std::string escaped = EscapeReceived(t);
    for (const char c : escaped) {
      EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << escaped;
    }
    EXPECT_EQ(UnescapeReceived(escaped), t) << escaped;
  }
  EXPECT_EQ(UnescapeReceived("\\x03\\r\\\\"), "\x03\r\\");
}

}  // namespace
}  // namespace kavex
