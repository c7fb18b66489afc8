#include "tools/cadstub/cad_session.h"

#include <gtest/gtest.h>

#include "cadlink/acad_var.h"
#include "tests/support/fake_cad.h"

namespace kavex {
namespace {

// The command texts a capture and an insert type, answered the way the
// system relies on.
TEST(CadSession, PlaysTheCommandsTheCaptureTypes) {
  FakeCad cad;
  FakeClock clock;
  CadSession& s = cad.Session;
  std::map<std::string, std::string> files;
  s.WriteFile = [&](const std::string& path, const std::string& bytes) {
    files[path] = bytes;
    return true;
  };
  EXPECT_EQ(s.CommandLine(), "コマンド: ");

  cad.SendAcadCommand("\x03\x03LASTPOINT 123,456,789 ");
  EXPECT_EQ(s.CommandLine(), "コマンド: ");
  EXPECT_EQ(s.LastPoint(), (StubPoint{123, 456, 789}));
  cad.SendAcadCommand("SELECT ");
  EXPECT_EQ(s.CommandLine(), "オブジェクトを選択: ");
  const StubPoint click{5, 6, 0};
  s.UserSelects(CadScenario{"  0\r\nEOF\r\n", false}, &click);
  EXPECT_EQ(s.CommandLine(), "コマンド: ");

  EXPECT_EQ(GetAcadVar(cad, clock, "LastPoint"), "5.0000,6.0000,0.0000");
  EXPECT_EQ(s.CommandLine(), "コマンド: ");  // the prompt was cancelled

  cad.SendAcadCommand("FILEDIA 0 ");
  EXPECT_EQ(s.FileDia(), 0);
  cad.SendAcadCommand("DXFOUT C:\\My Tools\\kavex.dxf\rO P \rV 2000 16\r");
  EXPECT_EQ(s.CommandLine(), "コマンド: ");
  ASSERT_EQ(files.count("C:\\My Tools\\kavex.dxf"), 1u);
  EXPECT_EQ(files["C:\\My Tools\\kavex.dxf"], "  0\r\nEOF\r\n");
  cad.SendAcadCommand("FILEDIA 1 ");
  cad.SendAcadCommand("ID ");
  EXPECT_EQ(s.CommandLine(), "点を指定: ");
  s.UserPicksPoint({100, 50, 0});
  EXPECT_EQ(GetAcadVar(cad, clock, "LastPoint"), "100.0000,50.0000,0.0000");

  cad.SendAcadCommand("\x03\x03-INSERT C:\\My Tools\\kavex_161008_142530.dxf\rS 4000.0 R 0\r");
  EXPECT_EQ(s.CommandLine(), "挿入位置を指定 または [基点(B)/尺度(S)/X/Y/Z/回転(R)]: ");
  s.UserPicksPoint({0, 0, 0});
  ASSERT_EQ(s.Inserts().size(), 1u);
  EXPECT_EQ(s.Inserts()[0].path, "C:\\My Tools\\kavex_161008_142530.dxf");
  EXPECT_EQ(s.Inserts()[0].scale, "4000.0");
  EXPECT_EQ(s.Inserts()[0].rotation, "0");
  EXPECT_EQ(EscapeReceived(s.Received().front()), "\\x03\\x03LASTPOINT 123,456,789 ");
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

}  // namespace
}  // namespace kavex
