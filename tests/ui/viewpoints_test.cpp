#include "ui/viewpoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "ui/picture_messages.h"

namespace kavex {
namespace {

Viewpoint At(std::string name, std::int32_t x, std::int32_t y, std::int32_t z, double pan = 45,
             double swing = 0) {
  Viewpoint v;
  v.name = std::move(name);
  v.cameraX = x, v.cameraY = y, v.cameraZ = z;
  v.pan = pan, v.swing = swing;
  return v;
}

struct NameCase {
  const char* typed;
  ViewpointEdit edit;
  const char* kept;
};

TEST(ViewpointNames, AreKeptAsTypedWithoutTheBlanksAtTheEnds) {
  std::string sixtyFour, sixtyFive;
  for (int k = 0; k < 64; ++k) sixtyFour += "あ";
  sixtyFive = sixtyFour + "い";
  const NameCase cases[] = {
      {"南東から", ViewpointEdit::Done, "南東から"},
      {"  南東から　", ViewpointEdit::Done, "南東から"},
      {"　 鳥瞰 (高さ 20m)　", ViewpointEdit::Done, "鳥瞰 (高さ 20m)"},
      {"North-East", ViewpointEdit::Done, "North-East"},
      {sixtyFour.c_str(), ViewpointEdit::Done, sixtyFour.c_str()},
      {"", ViewpointEdit::EmptyName, ""},
      {" \t 　", ViewpointEdit::EmptyName, ""},
      {"南\t東", ViewpointEdit::BadName, "南\t東"},
      {"二行\r\n目", ViewpointEdit::BadName, "二行\r\n目"},
      {"\xE5\x8D", ViewpointEdit::BadName, "\xE5\x8D"},
      {sixtyFive.c_str(), ViewpointEdit::NameTooLong, sixtyFive.c_str()},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(CheckViewpointName(c.typed), c.edit) << c.typed;
    EXPECT_EQ(ViewpointName(c.typed), c.kept) << c.typed;
  }
}

TEST(Viewpoints, AreSavedSwitchedRenamedAndDeletedByName) {
  Viewpoints list;
  EXPECT_EQ(list.Add(At(" 南東から ", -25000, -25000, 1600)), ViewpointEdit::Done);
  EXPECT_EQ(list.Add(At("鳥瞰", -30000, -20000, 20000, 30, -25)), ViewpointEdit::Done);
  EXPECT_EQ(list.Add(At("Entrance", -5000, -9000, 1500, 80)), ViewpointEdit::Done);
  EXPECT_EQ(list.Add(At("南東から　", -1, -1, 0)), ViewpointEdit::NameTaken);
  EXPECT_EQ(list.Add(At("   ", -1, -1, 0)), ViewpointEdit::EmptyName);
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list[0].name, "南東から");

  // Switching: the viewpoint found by its name puts its camera in place.
  LineModel model;
  const auto bird = list.Find("鳥瞰 ");
  ASSERT_TRUE(bird);
  ApplyCamera(list[*bird], model);
  EXPECT_EQ(model.CameraX, -30000);
  EXPECT_EQ(model.CameraY, -20000);
  EXPECT_EQ(model.CameraZ, 20000);
  EXPECT_EQ(list[*bird].swing, -25);

  // Saving again under a name keeps the name and takes the rest.
  Viewpoint moved = At("whatever", -26000, -24000, 1700, 50);
  moved.hideLines = true;
  EXPECT_EQ(list.Update(0, moved), ViewpointEdit::Done);
  EXPECT_EQ(list[0].name, "南東から");
  EXPECT_EQ(list[0].cameraX, -26000);
  EXPECT_TRUE(list[0].hideLines);

  EXPECT_EQ(list.Rename(2, "玄関"), ViewpointEdit::Done);
  EXPECT_EQ(list[2].name, "玄関");
  EXPECT_EQ(list.Rename(2, " 鳥瞰"), ViewpointEdit::NameTaken);
  EXPECT_EQ(list.Rename(2, " 玄関 "), ViewpointEdit::Done) << "its own name again";
  EXPECT_EQ(list.Rename(2, "玄\n関"), ViewpointEdit::BadName);
  EXPECT_EQ(list.Rename(3, "x"), ViewpointEdit::NoSuchViewpoint);
  EXPECT_EQ(list.Update(3, moved), ViewpointEdit::NoSuchViewpoint);

  EXPECT_EQ(list.Remove(1), ViewpointEdit::Done);
  EXPECT_FALSE(list.Find("鳥瞰"));
  EXPECT_EQ(list[1].name, "玄関");
  EXPECT_EQ(list.Remove(2), ViewpointEdit::NoSuchViewpoint);
}

TEST(Viewpoints, AHundredAtMost) {
  Viewpoints list;
  for (std::size_t k = 0; k < kMaxViewpoints; ++k)
    ASSERT_EQ(list.Add(At("視点 " + std::to_string(k + 1), -1000, -1000, 1000)), ViewpointEdit::Done);
  EXPECT_EQ(list.Add(At("one more", -1000, -1000, 1000)), ViewpointEdit::Full);
  EXPECT_EQ(list.Remove(0), ViewpointEdit::Done);
  EXPECT_EQ(list.Add(At("one more", -1000, -1000, 1000)), ViewpointEdit::Done);
}

TEST(ViewpointsFile, KeepsTheViewpointsAcrossARestartExactly) {
  const test::TempDir dir("kavex 視点 ");
  const auto path = dir.File("kavex.viewpoints.txt");
  Viewpoints list;
  Viewpoint a = At("南東から", -25000, -25000, 1600, 12.345678901234567, -7.5);
  a.hideLines = true;
  a.weights = true;
  Viewpoint b = At("parallel, from the west", -1, -2147483647 - 1, -300, 0.1, -90);
  b.projection = true;
  b.mass = true;
  ASSERT_EQ(list.Add(a), ViewpointEdit::Done);
  ASSERT_EQ(list.Add(b), ViewpointEdit::Done);
  ASSERT_TRUE(SaveViewpointsFile(path, list));
  EXPECT_FALSE(std::filesystem::exists(dir.File("kavex.viewpoints.txt.new")));

  Viewpoints read;
  const ViewpointsFileRead r = ReadViewpointsFile(path, read);
  EXPECT_EQ(r.status, ViewpointsFileStatus::Read);
  EXPECT_EQ(read.List(), list.List());
  EXPECT_TRUE(MayWriteViewpointsFile(r.status));
  EXPECT_EQ(test::ReadFile(path).substr(0, 20), "KAVEX viewpoints 1\r\n");
}

TEST(ViewpointsFile, KeepsTheLinesItCannotReadAndReadsTheOthers) {
  const test::TempDir dir("kavex 視点 ");
  std::string text = "\xEF\xBB\xBFKAVEX viewpoints 1\n# a comment\n\n";
  const std::vector<std::string> lines = {
      "南東から\t-25000\t-25000\t1600\t45\t0\t0\t1\t0\t1",    // 4: read
      "壊れた行\t-25000\t-25000",                            // 5: fields missing
      "数字でない\t-25000\tx\t1600\t45\t0\t0\t0\t0\t0",       // 6
      "旗が2\t-25000\t-25000\t1600\t45\t0\t2\t0\t0\t0",       // 7
      "前にいる\t100\t-25000\t1600\t45\t0\t0\t0\t0\t0",       // 8: x not below 0
      "南東から\t-1000\t-1000\t1600\t45\t0\t0\t0\t0\t0",      // 9: the name again
      " 空白 \t-1000\t-1000\t1600\t45\t0\t0\t0\t0\t0",        // 10: blanks kept in a name
      "角度が無限\t-1000\t-1000\t1600\tinf\t0\t0\t0\t0\t0",   // 11
      "鳥瞰\t-30000\t-20000\t20000\t30\t-25\t0\t0\t1\t0",     // 12: read
  };
  for (const std::string& l : lines) text += l + "\n";
  const auto path = dir.Write("kavex.viewpoints.txt", text);

  Viewpoints list;
  ViewpointsFileRead r = ReadViewpointsFile(path, list);
  EXPECT_EQ(r.status, ViewpointsFileStatus::Damaged);
  EXPECT_EQ(r.unreadLines, (std::vector<std::size_t>{5, 6, 7, 8, 9, 10, 11}));
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list[0].name, "南東から");
  EXPECT_TRUE(list[0].weights);
  EXPECT_EQ(list[1].name, "鳥瞰");
  EXPECT_TRUE(list[1].mass);
  EXPECT_TRUE(MayWriteViewpointsFile(r.status));

  // Written back, the lines not read follow the viewpoints as they were,
  // and are found again at the next start.
  ASSERT_EQ(list.Remove(0), ViewpointEdit::Done);
  ASSERT_TRUE(SaveViewpointsFile(path, list));
  const std::string saved = test::ReadFile(path);
  for (std::size_t k = 1; k + 1 < lines.size(); ++k)
    EXPECT_NE(saved.find(lines[k] + "\r\n"), std::string::npos) << lines[k];
  Viewpoints again;
  r = ReadViewpointsFile(path, again);
  EXPECT_EQ(r.status, ViewpointsFileStatus::Damaged);
  // The name given twice is free now: that line reads.
  EXPECT_EQ(r.unreadLines.size(), 6u);
  ASSERT_EQ(again.Size(), 2u);
  EXPECT_EQ(again[0], list[0]);
  EXPECT_EQ(again[1].name, "南東から");
  EXPECT_EQ(again[1].cameraX, -1000);

  // Lines beyond the hundredth are kept too.
  std::string full = "KAVEX viewpoints 1\r\n";
  for (int k = 0; k <= 100; ++k) {
    full += 'v';
    full += std::to_string(k);
    full += "\t-1\t-1\t0\t45\t0\t0\t0\t0\t0\r\n";
  }
  Viewpoints hundred;
  r = ReadViewpointsFile(dir.Write("full.txt", full), hundred);
  EXPECT_EQ(hundred.Size(), kMaxViewpoints);
  EXPECT_EQ(r.unreadLines, (std::vector<std::size_t>{102}));
  EXPECT_EQ(hundred.Unread(), (std::vector<std::string>{"v100\t-1\t-1\t0\t45\t0\t0\t0\t0\t0"}));
}

TEST(ViewpointsFile, AFileItDoesNotKnowIsReadAsNothingAndNeverWrittenOver) {
  const test::TempDir dir("kavex 視点 ");
  struct Case {
    const char* what;
    std::filesystem::path path;
    ViewpointsFileStatus status;
  };
  std::filesystem::create_directory(dir.File("a folder"));
  const Case cases[] = {
      {"no file", dir.File("none.txt"), ViewpointsFileStatus::NoFile},
      {"another file", dir.Write("other.txt", "[Form]\r\nLeft=1\r\n"), ViewpointsFileStatus::Unreadable},
      {"an empty file", dir.Write("empty.txt", ""), ViewpointsFileStatus::Unreadable},
      {"no version", dir.Write("bad.txt", "KAVEX viewpoints x\r\n"), ViewpointsFileStatus::Unreadable},
      {"a later version", dir.Write("newer.txt", "KAVEX viewpoints 2\r\nnew\tformat\r\n"), ViewpointsFileStatus::Newer},
      {"a folder", dir.File("a folder"), ViewpointsFileStatus::Locked},
  };
  for (const Case& c : cases) {
    Viewpoints list;
    ASSERT_EQ(list.Add(At("stale", -1, -1, 1)), ViewpointEdit::Done);
    const ViewpointsFileRead r = ReadViewpointsFile(c.path, list);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(list.Size(), 0u) << c.what;
    EXPECT_EQ(MayWriteViewpointsFile(r.status), c.status == ViewpointsFileStatus::NoFile) << c.what;
  }
  // A file that cannot be written leaves no file behind.
  Viewpoints list;
  ASSERT_EQ(list.Add(At("a", -1, -1, 1)), ViewpointEdit::Done);
  EXPECT_FALSE(SaveViewpointsFile(dir.File("missing folder/kavex.viewpoints.txt"), list));
  EXPECT_FALSE(SaveViewpointsFile(dir.File("a folder"), list));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("a folder")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("a folder.new")));
  EXPECT_EQ(ViewpointsFilePath(PathFromUtf8("C:/ツール/kavex.exe")), PathFromUtf8("C:/ツール/kavex.viewpoints.txt"));
}

// --- Whether a viewpoint still fits the views ---

// A box 8000 x 6000 x 3000: the long side at y = 0, the short side at
// x = 0, the floor plan at z = 0.
LineModel Box() {
  LineModel m;
  const auto poly = [](LineSet& set, Men men, std::vector<cadpt> c) {
    for (std::size_t k = 0; k < c.size(); ++k) set.push_back(Tacline{c[k], c[(k + 1) % c.size()], men});
  };
  poly(m.RightLines(), MenRight, {{0, 0, 0}, {8000, 0, 0}, {8000, 0, 3000}, {0, 0, 3000}});
  poly(m.LeftLines(), MenLeft, {{0, 0, 0}, {0, 6000, 0}, {0, 6000, 3000}, {0, 0, 3000}});
  poly(m.PlanLines(), MenPlan, {{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}});
  return m;
}

std::vector<Wall> Walls(const LineModel& m, const std::array<bool, 3>& shown) {
  std::vector<Wall> walls;
  for (const Men men : kAllMen)
    if (shown[Index(men)])
      for (Wall& w : ViewWalls(m.InputSet(men), men)) walls.push_back(std::move(w));
  return walls;
}

TEST(CheckViewpoint, SaysWhenAViewpointNoLongerFitsTheViews) {
  // The views changed after the viewpoints were kept: the box now stands
  // with its corner at (-2000, -2000), so that a camera kept at
  // (-1000, -1000) stands inside it.
  LineModel moved = Box();
  ForEachInputLine(moved, [](Tacline& s) {
    for (cadpt* p : {&s.stpt, &s.edpt}) p->x -= 2000, p->y -= 2000;
  });
  const std::array<bool, 3> all{true, true, true};
  struct Case {
    const char* what;
    Viewpoint v;
    std::array<bool, 3> shown;
    bool empty;
    ViewpointFit fit;
  };
  Viewpoint inside = At("inside", -1000, -1000, 1500);
  Viewpoint insideMass = inside;
  insideMass.mass = true;
  Viewpoint insideProjection = inside;
  insideProjection.projection = true;
  const Case cases[] = {
      {"outside, looking at it", At("a", -25000, -25000, 1600), all, false, ViewpointFit::Fits},
      {"inside the building", inside, all, false, ViewpointFit::CameraInside},
      {"above the building", At("b", -1000, -1000, 3500), all, false, ViewpointFit::Fits},
      {"inside the elevations' box, the plan hidden", inside, {true, true, false}, false, ViewpointFit::CameraInside},
      {"inside, with the mass on (the mass decides)", insideMass, all, false, ViewpointFit::Fits},
      {"inside, a projection", insideProjection, all, false, ViewpointFit::Fits},
      {"looking away", At("c", -25000, -25000, 1600, -135), all, false, ViewpointFit::NothingInFront},
      {"no view shown", At("d", -25000, -25000, 1600), {false, false, false}, false, ViewpointFit::NoViews},
      {"no views", At("e", -25000, -25000, 1600), all, true, ViewpointFit::NoViews},
  };
  for (const Case& c : cases) {
    const LineModel model = c.empty ? LineModel{} : moved;
    EXPECT_EQ(CheckViewpoint(c.v, model, c.shown, Walls(model, c.shown)), c.fit) << c.what;
  }
}

// --- What the user reads ---

// Each failure says something of its own, in sentences; success says
// nothing.
TEST(PictureMessages, EachFailureHasASentenceOfItsOwn) {
  std::vector<std::string> texts;
  const auto failure = [&](const std::string& text, const char* what) {
    EXPECT_FALSE(text.empty()) << what;
    EXPECT_TRUE(text.ends_with("。")) << what << ": " << text;
    for (const std::string& t : texts) EXPECT_NE(t, text) << what;
    texts.push_back(text);
  };
  EXPECT_EQ(ExportFailureReason(ExportStatus::Written), "");
  for (const ExportStatus s : {ExportStatus::NoLines, ExportStatus::NoFont, ExportStatus::TooLarge,
                               ExportStatus::WriteFailed})
    failure(ExportFailureReason(s), "export");
  EXPECT_EQ(TitleGapsNote(0), "");
  failure(TitleGapsNote(2), "title");
  EXPECT_NE(TitleGapsNote(2).find("2 文字"), std::string::npos);

  EXPECT_EQ(ViewpointEditReason(ViewpointEdit::Done), "");
  for (const ViewpointEdit e : {ViewpointEdit::EmptyName, ViewpointEdit::BadName, ViewpointEdit::NameTooLong,
                                ViewpointEdit::NameTaken, ViewpointEdit::Full, ViewpointEdit::NoSuchViewpoint})
    failure(ViewpointEditReason(e), "edit");
  EXPECT_NE(ViewpointEditReason(ViewpointEdit::Full).find("100"), std::string::npos);

  EXPECT_EQ(ViewpointFitReason("南東", ViewpointFit::Fits), "");
  for (const ViewpointFit f : {ViewpointFit::NoViews, ViewpointFit::CameraInside, ViewpointFit::NothingInFront}) {
    failure(ViewpointFitReason("南東", f), "fit");
    EXPECT_NE(ViewpointFitReason("南東", f).find("「南東」"), std::string::npos);
  }

  ViewpointsFileRead read;
  for (const ViewpointsFileStatus s : {ViewpointsFileStatus::Read, ViewpointsFileStatus::NoFile}) {
    read.status = s;
    EXPECT_EQ(ViewpointsFileNote("kavex.viewpoints.txt", read), "");
  }
  read.unreadLines = {3, 9};
  for (const ViewpointsFileStatus s : {ViewpointsFileStatus::Damaged, ViewpointsFileStatus::Unreadable,
                                       ViewpointsFileStatus::Newer, ViewpointsFileStatus::Locked}) {
    read.status = s;
    failure(ViewpointsFileNote("kavex.viewpoints.txt", read), "file");
  }
  read.status = ViewpointsFileStatus::Damaged;
  EXPECT_NE(ViewpointsFileNote("kavex.viewpoints.txt", read).find("2 行"), std::string::npos);
}

}  // namespace
}  // namespace kavex
