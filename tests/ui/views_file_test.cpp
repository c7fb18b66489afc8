// The views, their base points and the camera kept from one run of the
// window to the next: closed, started again, the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include "dxf/dxf_reader.h"
#include "form_fixture.h"
#include "tests/support/scripted_dialogs.h"
#include "ui/views_file.h"

namespace kavex::test {
namespace {

namespace fs = std::filesystem;

// Bit for bit: every coordinate must come back as the double it was.
bool SameBits(const cadpt& a, const cadpt& b) {
  return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
         std::memcmp(&a.z, &b.z, sizeof a.z) == 0;
}

void ExpectSameSet(const LineSet& got, const LineSet& want, const char* name) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(SameBits(got[i].stpt, want[i].stpt) && SameBits(got[i].edpt, want[i].edpt))
        << name << " " << i << std::hexfloat << ": " << got[i].stpt.x << " " << got[i].edpt.z;
    EXPECT_EQ(got[i].men, want[i].men) << name << " " << i;
  }
}

// A small house in the world with coordinates no short text holds.
LineModel House() {
  LineModel m;
  const double third = 10000.0 / 3;
  m.RightLines() = {Seg(0, 0, 0, 8000.000000000001, 0, 0, MenRight),
                  Seg(0.1 + 0.2, 0, 2500, third, -1e-9, 4321.123456789012, MenRight)};
  m.LeftLines() = {Seg(0, 0, 0, 0, 6000, 0, MenLeft), Seg(0, 6000, 0, 0, 6000, 2500.5, MenLeft),
                 Seg(-0.0, 3e-300, 2500.0000000000005, 0, 0, -2 * third, MenLeft)};
  m.PlanLines() = {Seg(0, 0, 0, 8000, 6000, 0, MenPlan)};
  return m;
}

// The calls from the last clearing of the image on: its last picture.
std::vector<std::string> FromLastClear(const std::vector<std::string>& calls) {
  for (std::size_t i = calls.size(); i-- > 0;) {
    if (calls[i] == "brush #000000") return {calls.begin() + static_cast<std::ptrdiff_t>(i), calls.end()};
  }
  return calls;
}

class KeptViews : public ::testing::Test {
 protected:
  std::unique_ptr<WindowRun> Start() { return std::make_unique<WindowRun>(settings, views); }
  // The file's LINE entities on each view's layer, by Men.
  std::array<std::size_t, 3> LinesPerLayer() const {
    DxfModel dxf;
    EXPECT_EQ(ReadDxfFile(dxf, views).status, DxfReadStatus::Complete);
    std::array<std::size_t, 3> n{};
    for (const TAcadLineBlk& l : dxf.EntLines) {
      for (std::size_t men = 0; men < 3; ++men) n[men] += l.layer == kViewInfo[men].layer;
    }
    return n;
  }

  TempDir temp{"kavex-kept "};
  fs::path settings = temp.File("kavex.ini");
  fs::path views = temp.File("kavex.views.dxf");
};

struct PictureCase {
  const char* name;
  bool projection;
  const char* pan;
  const char* swing;
  bool leftShown = true;   // the left elevation's "表示"
  bool hideLines = false;  // "隠線を消す"
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class SamePicture : public KeptViews, public ::testing::WithParamInterface<PictureCase> {};

// The views and their base points, a dragged camera, a typed pan and swing,
// the picture kind: the next run starts with all of them, and its first
// preview and diagrams are drawn call for call as the last ones were.
TEST_P(SamePicture, AfterARestart) {
  const PictureCase& c = GetParam();
  const LineModel house = House();
  std::vector<std::string> preview, topView, sideView;
  {
    auto first = Start();
    TForm3& f = first->form;
    EXPECT_TRUE(f.Model.InputCount() == 0);  // no file yet
    f.Model.RightLines() = house.RightLines();
    f.Model.LeftLines() = house.LeftLines();
    f.Model.PlanLines() = house.PlanLines();
    f.Model.ViewOf(MenRight).Origin = cadpt{100.25, -50, 0.1};
    f.Model.ViewOf(MenLeft).Origin = cadpt{1e-7, 2, 3};
    f.Model.ViewOf(MenPlan).Origin = cadpt{-40, 30, 12345.678901234567};
    first->controls.Check(CheckId::CheckBox4) = c.projection;
    f.CheckBox4Click();
    first->controls.Check(CheckId::CheckBox2) = c.leftShown;
    f.CheckBox2Click();
    if (c.hideLines) f.HideLinesClick();
    f.Image2MouseDown(57, 141);
    f.Image2MouseMove(57, 141);
    f.Image2MouseUp(57, 141);
    f.Image3MouseDown(57, 111);
    f.Image3MouseMove(57, 111);
    f.Image3MouseUp(57, 111);
    first->controls.Edit(EditId::Edit4) = c.pan;
    first->controls.Edit(EditId::Edit5) = c.swing;
    first->Forget();
    f.Toushi();
    f.ImageBase23Disp();
    preview = first->Preview();
    topView = first->image2.calls;
    sideView = first->image3.calls;
    ASSERT_GT(preview.size(), 5u);
    f.FormDestroy();
  }
  auto next = Start();
  TForm3& f = next->form;
  ExpectSameSet(f.Model.RightLines(), house.RightLines(), "right");
  ExpectSameSet(f.Model.LeftLines(), house.LeftLines(), "left");
  ExpectSameSet(f.Model.PlanLines(), house.PlanLines(), "plan");
  EXPECT_TRUE(SameBits(f.Model.ViewOf(MenRight).Origin, cadpt{100.25, -50, 0.1}));
  EXPECT_TRUE(SameBits(f.Model.ViewOf(MenLeft).Origin, cadpt{1e-7, 2, 3}));
  EXPECT_TRUE(SameBits(f.Model.ViewOf(MenPlan).Origin, cadpt{-40, 30, 12345.678901234567}));
  EXPECT_EQ(f.Model.CameraX, -18600);
  EXPECT_EQ(f.Model.CameraY, -18200);
  EXPECT_EQ(f.Model.CameraZ, 7800);
  EXPECT_EQ(f.Diagrams().Marker2X, 57);
  EXPECT_EQ(f.Diagrams().Marker2Y, 141);
  EXPECT_EQ(f.Diagrams().Marker3Y, 111);
  EXPECT_EQ(next->controls.Check(CheckId::CheckBox4), c.projection);
  EXPECT_EQ(next->controls.Check(CheckId::CheckBox2), c.leftShown);
  EXPECT_TRUE(next->controls.Check(CheckId::CheckBox1) && next->controls.Check(CheckId::CheckBox3));
  EXPECT_EQ(f.HideLinesChecked(), c.hideLines);
  EXPECT_EQ(next->controls.Edit(EditId::Edit4), c.pan);
  EXPECT_EQ(next->controls.Edit(EditId::Edit5), c.swing);
  EXPECT_EQ(next->Preview(), preview);
  EXPECT_EQ(FromLastClear(next->image2.calls), topView);
  EXPECT_EQ(FromLastClear(next->image3.calls), sideView);
  EXPECT_TRUE(next->dialogs.errors.empty() && next->dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SamePicture,
    ::testing::Values(PictureCase{"perspective", false, "30.5", "-7.25"},
                      // a swing only the projection's range holds, not its -15
                      PictureCase{"projection", true, "90", "-40"},
                      PictureCase{"projection_at_its_start", true, "0", "-15"},
                      PictureCase{"left_elevation_not_shown", false, "45", "0", false},
                      PictureCase{"hidden_lines_removed", false, "45", "0", true, true}));

// "消" empties a view for good: the file holds no line of it, the next run
// starts without it and writes it without it again.
TEST_F(KeptViews, AnEmptiedViewStaysEmpty) {
  const LineModel house = House();
  {
    auto first = Start();
    first->form.Model.RightLines() = house.RightLines();
    first->form.Model.LeftLines() = house.LeftLines();
    first->form.Model.PlanLines() = house.PlanLines();
    first->form.SpeedButton2Click();
    first->form.FormDestroy();
  }
  EXPECT_EQ(LinesPerLayer(), (std::array<std::size_t, 3>{2, 0, 1}));
  {
    auto second = Start();
    EXPECT_TRUE(second->form.Model.LeftLines().empty());
    ExpectSameSet(second->form.Model.RightLines(), house.RightLines(), "right");
    second->form.SpeedButton3Click();
    second->form.FormDestroy();
  }
  EXPECT_EQ(LinesPerLayer(), (std::array<std::size_t, 3>{2, 0, 0}));
  auto third = Start();
  EXPECT_EQ(third->form.Model.InputCount(), 2u);
}

// The file by itself: three layers in the views' colours, the lines as LINE
// entities in world coordinates, the format and the base points in comments
// at the top; segments without finite ends are left out.
TEST_F(KeptViews, TheFileIsAWireframeOnThreeLayers) {
  LineSet right = {Seg(1, 2, 3, 4, 5, 6, MenRight), Seg(0, 0, 0, NAN, 0, 0, MenRight)};
  const LineSet left = {Seg(-1, -2, -3, 7, 8, 9, MenLeft)};
  const std::string bytes = ViewsFileBytes(
      {View{right, cadpt{1, 2, 3}}, View{left, cadpt{}}, View{{}, cadpt{-0.5, 1e20, 0.1}}});
  EXPECT_TRUE(bytes.starts_with("999\r\nKAVEX views 1\r\n999\r\nbase RIGHT_ELEVATION 1 2 3\r\n"
                                "999\r\nbase LEFT_ELEVATION 0 0 0\r\n"
                                "999\r\nbase PLAN -0.5 1E+20 0.10000000000000001\r\n"
                                "  0\r\nSECTION\r\n"))
      << bytes;
  DxfModel dxf;
  ASSERT_EQ(ReadDxfBuffer(dxf, bytes).status, DxfReadStatus::Complete);
  ASSERT_EQ(dxf.LayerTable.size(), 4u);
  for (std::size_t men = 0; men < 3; ++men) {
    EXPECT_EQ(dxf.LayerTable[men + 1].Name, kViewInfo[men].layer);
    EXPECT_EQ(dxf.LayerTable[men + 1].color, kViewInfo[men].layerColor);
  }
  ASSERT_EQ(dxf.EntLines.size(), 2u);
  EXPECT_EQ(dxf.EntLines[0].layer, "RIGHT_ELEVATION");
  EXPECT_EQ(dxf.EntLines[0].ed.z, 6);
  EXPECT_EQ(dxf.EntLines[1].layer, "LEFT_ELEVATION");
  EXPECT_EQ(dxf.EntLines[1].st.x, -1);
}

struct StartCase {
  const char* name;
  std::string bytes;
  bool writtenOver;  // at the close
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

std::string GoodFile() {
  const LineModel house = House();
  return ViewsFileBytes(house.Views);
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

class StartWithout : public KeptViews, public ::testing::WithParamInterface<StartCase> {
 protected:
  // The files of the folder whose names start with "kavex.views.damaged-".
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(temp.path())) {
      if (PathToUtf8(entry.path().filename()).rfind("kavex.views.damaged-", 0) == 0) {
        found.push_back(entry.path());
      }
    }
    return found;
  }
};

// A views file that cannot be read starts the window without views, and
// the user is told why. A damaged one is kept aside, renamed with the date
// and time, and the close writes the views of the run in its place; one of
// a later version is never written over.
TEST_P(StartWithout, ViewsAndSaysWhy) {
  const StartCase& c = GetParam();
  WriteFileBytes(views, c.bytes);
  {
    auto run = Start();
    EXPECT_EQ(run->form.Model.InputCount(), 0u);
    ASSERT_EQ(run->dialogs.errors.size(), 1u);
    const std::string& told = run->dialogs.errors[0];
    EXPECT_NE(told.find(PathToUtf8(views)), std::string::npos) << told;
    // No line, and what to do first.
    for (const std::string& call : run->image1.calls) {
      EXPECT_TRUE(call.rfind("move", 0) != 0 && call.rfind("line", 0) != 0) << call;
    }
    EXPECT_NE(run->image1.calls.back().find("CAD で図形を選択"), std::string::npos);
    if (c.writtenOver) {
      EXPECT_EQ(told.rfind("前回の三面図のファイルが壊れていて読めません。", 0), 0u) << told;
      const std::vector<fs::path> aside = SetAside();
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(ReadFile(aside[0]), c.bytes);
      EXPECT_NE(told.find(PathToUtf8(aside[0])), std::string::npos) << told;
      EXPECT_FALSE(fs::exists(views));
    } else {
      EXPECT_EQ(told.rfind("前回の三面図は、新しい版の KAVEX が保存したものです。", 0), 0u) << told;
      EXPECT_TRUE(SetAside().empty());
    }
    run->form.Model.PlanLines() = {Seg(0, 0, 0, 1, 1, 1, MenPlan)};
    run->form.FormDestroy();
    // Nothing more is said at the close.
    EXPECT_EQ(run->dialogs.errors.size(), 1u);
  }
  if (c.writtenOver) {
    EXPECT_EQ(ReadFile(views), ViewsFileBytes({View{}, View{}, View{{Seg(0, 0, 0, 1, 1, 1, MenPlan)}}}));
  } else {
    EXPECT_EQ(ReadFile(views), c.bytes);
  }
  EXPECT_FALSE(fs::exists(temp.File("kavex.views.dxf.new")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartWithout,
    ::testing::Values(
        StartCase{"empty", "", true},
        StartCase{"no_drawing", "not a drawing\r\n", true},
        // a drawing on the right layers, but not one this program wrote
        StartCase{"no_marker", GoodFile().substr(GoodFile().find("  0\r\nSECTION")), true},
        StartCase{"version_0", Replaced(GoodFile(), "views 1", "views 0"), true},
        StartCase{"version_text", Replaced(GoodFile(), "views 1", "views one"), true},
        StartCase{"no_base_points",
                  Replaced(GoodFile(), "999\r\nbase RIGHT_ELEVATION 0 0 0\r\n", ""), true},
        StartCase{"bad_base_point", Replaced(GoodFile(), "PLAN 0 0 0", "PLAN 0 0 zero"), true},
        StartCase{"base_point_twice", Replaced(GoodFile(), "PLAN", "LEFT_ELEVATION"), true},
        StartCase{"read_error", Replaced(GoodFile(), " 21\r\n0\r\n", " 21\r\n0,5\r\n"), true},
        StartCase{"cut_short", GoodFile().substr(0, GoodFile().size() / 2), true},
        StartCase{"cut_before_eof", Replaced(GoodFile(), "  0\r\nEOF\r\n", ""), true},
        // later versions: read as nothing and kept
        StartCase{"version_2", Replaced(GoodFile(), "views 1", "views 2"), false},
        StartCase{"version_2_unknown_inside", "999\r\nKAVEX views 2\r\nsomething new\r\n",
                  false}));

// A large file (here 2 MB) is read after the window shows: the preview
// says so with its progress, under the wait cursor, then shows the views.
TEST_F(KeptViews, ALargeFileShowsItsReadOverThePreview) {
  ThreeViews many;
  for (int i = 0; i < 12000; ++i) many[2].Lines.push_back(Seg(i, 0, 0, i, 1000.5, 0, MenPlan));
  ASSERT_FALSE(SaveViewsFile(views, many));
  ASSERT_GE(fs::file_size(views), 1u << 20);
  auto run = Start();
  std::vector<std::string> notes;
  for (const std::string& call : run->image1.calls) {
    if (call.rfind("text 4 4 ", 0) == 0) notes.push_back(call.substr(9));
  }
  ASSERT_GE(notes.size(), 4u);
  EXPECT_EQ(notes.front(), "前回の三面図を読み込み中 0%");
  EXPECT_EQ(notes[notes.size() - 2], "前回の三面図を読み込み中 100%");
  EXPECT_EQ(notes.back(), "前回の三面図を表示中…");
  EXPECT_GE(run->controls.shownDuringWork, static_cast<int>(notes.size()));
  EXPECT_FALSE(run->controls.waitCursor);
  EXPECT_TRUE(run->form.PreviewNote().empty());
  EXPECT_EQ(run->form.Model.PlanLines().size(), 12000u);
  EXPECT_FALSE(run->Preview().empty());
}

TEST_F(KeptViews, ACompleteFileWithBlankLinesAfterItsEndIsRead) {
  WriteFileBytes(views, GoodFile() + "\r\n\x1a");
  EXPECT_EQ(Start()->form.Model.InputCount(), 6u);
}

// A views file where a folder is: no views, and the folder stays.
TEST_F(KeptViews, AFolderInItsPlaceIsLeftAlone) {
  fs::create_directory(views);
  auto run = Start();
  EXPECT_EQ(run->form.Model.InputCount(), 0u);
  ASSERT_EQ(run->dialogs.errors.size(), 1u);
  EXPECT_EQ(run->dialogs.errors[0].rfind("前回の三面図のファイルを開けません", 0), 0u);
  run->form.Model.PlanLines() = {Seg(0, 0, 0, 1, 1, 1, MenPlan)};
  run->form.FormDestroy();
  EXPECT_TRUE(fs::is_directory(views));
  // The close could not write the views: said, with the file and why.
  ASSERT_EQ(run->dialogs.errors.size(), 2u);
  EXPECT_EQ(run->dialogs.errors[1], "三面図を保存できません。\n" + PathToUtf8(views) +
                                        "\n同じ名前のフォルダがあります。\n"
                                        "この回に取り込んだ三面図は、次の起動に引き継がれません。");
}

// A write that fails leaves the file of the run before as it was, and no
// half-written file behind.
TEST_F(KeptViews, AFailedWriteKeepsThePreviousFile) {
  const std::string before = GoodFile();
  WriteFileBytes(views, before);
  fs::create_directory(temp.File("kavex.views.dxf.new"));  // where the new file would go
  EXPECT_TRUE(SaveViewsFile(views, {}));
  EXPECT_EQ(ReadFile(views), before);

  fs::remove(temp.File("kavex.views.dxf.new"));
  EXPECT_FALSE(SaveViewsFile(views, {}));
  EXPECT_EQ(ReadFile(views), ViewsFileBytes({}));
  EXPECT_FALSE(fs::exists(temp.File("kavex.views.dxf.new")));
}

TEST(ViewsFilePath, BesideTheExecutableWithItsName) {
  EXPECT_EQ(ViewsFilePath(PathFromUtf8("/a b/カベックス.exe")), PathFromUtf8("/a b/カベックス.views.dxf"));
  EXPECT_EQ(ViewsFilePath(PathFromUtf8("kavex.exe")), PathFromUtf8("kavex.views.dxf"));
}

struct CameraCase {
  const char* ini;
  std::int32_t x, y, z;
};

void PrintTo(const CameraCase& c, std::ostream* os) { *os << '"' << c.ini << '"'; }

class StoredCamera : public KeptViews, public ::testing::WithParamInterface<CameraCase> {};

// The stored camera is taken where a drag could have placed it, within the
// range (ui/value_ranges.h); each coordinate that is no 32-bit integer is
// the start camera's.
TEST_P(StoredCamera, IsTakenWhereADragReaches) {
  WriteFileBytes(settings, GetParam().ini);
  auto run = Start();
  EXPECT_EQ(run->form.Model.CameraX, GetParam().x);
  EXPECT_EQ(run->form.Model.CameraY, GetParam().y);
  EXPECT_EQ(run->form.Model.CameraZ, GetParam().z);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, StoredCamera,
    ::testing::Values(CameraCase{"[Camera]\nX=-1000\nY=-2000\nZ=-5\n", -1000, -2000, -5},
                      // the range's ends
                      CameraCase{"[Camera]\nX=-1000000000\nY=-1\nZ=1000000000\n", -1000000000,
                                 -1, 1000000000},
                      CameraCase{"[Camera]\nX=-1\nY=-1000000000\nZ=-1000000000\n", -1,
                                 -1000000000, -1000000000},
                      // beyond them: a camera no diagram could show
                      CameraCase{"[Camera]\nX=-2147483648\nY=-1\nZ=2147483647\n", -25000,
                                 -25000, 1600},
                      CameraCase{"[Camera]\nX=-1000\nY=-1000000001\nZ=-1000000001\n", -25000,
                                 -25000, 1600},
                      CameraCase{"[Camera]\nX=-1000\nY=-2000\nZ=99999999999\n", -1000, -2000,
                                 1600},
                      CameraCase{"[Camera]\nX=0\nY=-2000\nZ=7\n", -25000, -25000, 7},
                      CameraCase{"[Camera]\nX=-10\nY=5\n", -25000, -25000, 1600},
                      CameraCase{"[Camera]\nX=abc\nY=-3\nZ=1.5\n", -25000, -3, 1600},
                      CameraCase{"[Camera]\n", -25000, -25000, 1600}));

}  // namespace
}  // namespace kavex::test
