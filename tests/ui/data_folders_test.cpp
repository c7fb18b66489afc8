// Where the program keeps its files: the choice of the folders against a
// file system that says which folders can be made and written, the file
// names in them, the old insert files removed at start, and the capture
// and the insert writing into the work folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/utf8_path.h"
#include "form_fixture.h"
#include "tests/support/fake_cad.h"
#include "ui/data_folders.h"
#include "ui/views_file.h"

namespace kavex::test {
namespace {

namespace fs = std::filesystem;

// A file system of folders named by the test: those Make can make (or
// that are there), those a probe file can be written in.
class FakeFolders : public FolderAccess {
 public:
  std::set<fs::path> makeable;
  std::set<fs::path> writable;
  std::vector<std::string> calls;  // "probe F", "make F"

  bool Writable(const fs::path& folder) override {
    calls.push_back("probe " + PathToUtf8(folder));
    return writable.count(folder) != 0;
  }
  bool Make(const fs::path& folder) override {
    calls.push_back("make " + PathToUtf8(folder));
    return makeable.count(folder) != 0;
  }
};

const fs::path kExe = "/apps/KAVEX";
const fs::path kRoaming = "/users/u/Roaming";
const fs::path kLocal = "/users/u/Local";
const fs::path kTemp = "/users/u/Temp";
const fs::path kRoamingKavex = kRoaming / "KAVEX";
const fs::path kLocalKavex = kLocal / "KAVEX";
const fs::path kTempKavex = kTemp / "KAVEX";

std::string Quoted(const fs::path& p) { return "\n\"" + PathToUtf8(p) + "\""; }

const std::string kNoSettings =
    "設定を保存するフォルダを作成できないか、そこに書き込めません:" + Quoted(kRoamingKavex) +
    "\n設定と取り込んだ三面図は、次の起動に引き継がれません。";
const std::string kNoWork =
    "CAD とのやり取りに使うフォルダを作成できないか、そこに書き込めません:" +
    Quoted(kLocalKavex) + Quoted(kTempKavex) + "\n三面図の取り込みと CAD への挿入はできません。";

struct ChoiceCase {
  const char* name;
  SystemFolders system;
  std::set<fs::path> makeable;
  std::set<fs::path> writable;
  fs::path settings;
  fs::path work;
  bool portable;
  std::string problem;
};

const SystemFolders kAll{kExe, kRoaming, kLocal, kTemp};
const SystemFolders kNoExe{{}, kRoaming, kLocal, kTemp};

const ChoiceCase kChoices[] = {
    {"PortableCopy", kAll, {}, {kExe, kRoamingKavex, kLocalKavex}, kExe, kExe, true, ""},
    {"Installed", kAll, {kRoamingKavex, kLocalKavex}, {kRoamingKavex, kLocalKavex}, kRoamingKavex,
     kLocalKavex, false, ""},
    // No executable's folder (the tests' switch): the application data,
    // however writable the program's own folder is.
    {"NoExeFolder", kNoExe, {kRoamingKavex, kLocalKavex}, {kExe, kRoamingKavex, kLocalKavex},
     kRoamingKavex, kLocalKavex, false, ""},
    {"LocalCannotBeMadeTempIs", kAll, {kRoamingKavex, kTempKavex}, {kRoamingKavex, kTempKavex},
     kRoamingKavex, kTempKavex, false, ""},
    {"LocalMadeButNotWritable", kAll, {kRoamingKavex, kLocalKavex, kTempKavex},
     {kRoamingKavex, kTempKavex}, kRoamingKavex, kTempKavex, false, ""},
    {"RoamingCannotBeMade", kAll, {kLocalKavex}, {kLocalKavex}, {}, kLocalKavex, false,
     kNoSettings},
    {"RoamingMadeButNotWritable", kAll, {kRoamingKavex, kLocalKavex}, {kLocalKavex}, {},
     kLocalKavex, false, kNoSettings},
    {"NothingCanBeMade", kAll, {}, {}, {}, {}, false, kNoSettings + "\n\n" + kNoWork},
    {"TheSystemNamesNoFolders", SystemFolders{kExe, {}, {}, {}}, {}, {}, {}, {}, false,
     "設定を保存するフォルダ (アプリケーション データ) が見つかりません。\n"
     "設定と取り込んだ三面図は、次の起動に引き継がれません。\n\n"
     "CAD とのやり取りに使うフォルダが見つかりません。\n"
     "三面図の取り込みと CAD への挿入はできません。"},
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, FoldersAndWhatTheUserIsTold) {
  const ChoiceCase& c = GetParam();
  FakeFolders folders;
  folders.makeable = c.makeable;
  folders.writable = c.writable;
  const DataFolders chosen = ChooseDataFolders(c.system, folders);
  EXPECT_EQ(chosen.settings, c.settings);
  EXPECT_EQ(chosen.work, c.work);
  EXPECT_EQ(chosen.portable, c.portable);
  EXPECT_EQ(chosen.problem, c.problem);
  // The executable's folder is tried with a probe before anything is made.
  if (!c.system.exeFolder.empty()) {
    ASSERT_FALSE(folders.calls.empty());
    EXPECT_EQ(folders.calls.front(), "probe " + PathToUtf8(kExe));
  }
  if (c.portable) {
    EXPECT_EQ(folders.calls.size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(DataFolders, Choice, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolders, FileNamesInTheChosenFolders) {
  const fs::path exe = kExe / PathFromUtf8("カベックス.exe");
  MainFormEnv env;
  env.ExePath = exe;

  // A portable copy: the names it always had.
  PlaceDataFiles(env, DataFolders{kExe, kExe, true, ""});
  EXPECT_EQ(env.SettingsPath, fs::path(exe).replace_extension(".ini"));
  EXPECT_EQ(env.ViewsPath, ViewsFilePath(exe));
  EXPECT_EQ(env.WorkFolder, kExe);
  EXPECT_EQ(env.LogFolder, kExe);
  EXPECT_EQ(ExeNameIn(env.WorkFolder, exe), exe);

  // Installed: the same names in the application data.
  PlaceDataFiles(env, DataFolders{kRoamingKavex, kLocalKavex, false, ""});
  EXPECT_EQ(env.SettingsPath, kRoamingKavex / PathFromUtf8("カベックス.ini"));
  EXPECT_EQ(env.ViewsPath, kRoamingKavex / PathFromUtf8("カベックス.views.dxf"));
  EXPECT_EQ(env.WorkFolder, kLocalKavex);
  EXPECT_EQ(env.LogFolder, kRoamingKavex);
  EXPECT_EQ(ExeNameIn(env.WorkFolder, exe), kLocalKavex / PathFromUtf8("カベックス.exe"));

  // No folder for the settings: they are neither read nor written.
  PlaceDataFiles(env, DataFolders{{}, kLocalKavex, false, "..."});
  EXPECT_TRUE(env.SettingsPath.empty());
  EXPECT_TRUE(env.ViewsPath.empty());
  EXPECT_TRUE(env.LogFolder.empty());

  // No work folder given: beside the executable.
  EXPECT_EQ(ExeNameIn({}, exe), exe);
}

TEST(DataFolders, InsertFileNames) {
  const struct {
    const char* name;
    const char* stem;
    bool insert;
  } cases[] = {
      {"kavex_161008_123456.dxf", "kavex", true},
      {"kavex_161008_123456.DXF", "kavex", true},
      {"kavex_161008_123456-2.dxf", "kavex", true},
      {"カベックス_250101_000000.dxf", "カベックス", true},
      {"kavex.dxf", "kavex", false},  // the export file
      {"kavex.views.dxf", "kavex", false},
      {"kavex.ini", "kavex", false},
      {"kavex_161008_12345.dxf", "kavex", false},
      {"kavex_1610a8_123456.dxf", "kavex", false},
      {"kavex_161008-123456.dxf", "kavex", false},
      {"kavex_161008_123456", "kavex", false},
      {"kavex_161008_123456.txt", "kavex", false},
      {"kavex_161008_123456.dxf.bak", "kavex", false},
      {"kavex2_161008_123456.dxf", "kavex", false},
      {"xkavex_161008_123456.dxf", "kavex", false},
      {"other_161008_123456.dxf", "kavex", false},
      {"kavex_161008_123456.dxf", "kave", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsInsertFileName(c.name, c.stem), c.insert) << c.name << " of " << c.stem;
  }
}

// Only the insert files of this executable older than the limit go; the
// export file, the settings, the views, other programs' files and a folder
// that looks like an insert file stay.
TEST(DataFolders, OldInsertFilesAreRemovedAndNothingElse) {
  const TempDir dir("kavex 挿入ファイル ");
  const auto now = fs::file_time_type::clock::now();
  const auto old = now - std::chrono::days(8);
  const auto recent = now - std::chrono::days(6);
  const auto file = [&](const char* name, fs::file_time_type written) {
    const fs::path p = dir.Write(name, "0\r\nEOF\r\n");
    fs::last_write_time(p, written);
    return p;
  };
  const fs::path oldInsert = file("kavex_161008_123456.dxf", old);
  const std::vector<fs::path> kept = {
      file("kavex_250101_120000.dxf", recent), file("kavex.dxf", old),
      file("kavex.views.dxf", old),            file("kavex.ini", old),
      file("other_161008_123456.dxf", old),    file("kavex_161008_123456.txt", old),
      file("notes.dxf", old),
  };
  const fs::path folderLike = dir.File("kavex_161008_000000.dxf");
  fs::create_directory(folderLike);

  EXPECT_EQ(RemoveOldInsertFiles(dir.path(), kExe / "kavex.exe", now - std::chrono::days(7)), 1);
  EXPECT_FALSE(fs::exists(oldInsert));
  for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << PathToUtf8(p);
  EXPECT_TRUE(fs::is_directory(folderLike));

  // With a limit after everything, the recent insert file goes too; the
  // folder and the other files still stay.
  EXPECT_EQ(RemoveOldInsertFiles(dir.path(), kExe / "kavex.exe", now + std::chrono::days(1)), 1);
  EXPECT_FALSE(fs::exists(kept.front()));
  for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_TRUE(fs::exists(kept[i])) << PathToUtf8(kept[i]);
  EXPECT_TRUE(fs::is_directory(folderLike));

  // A folder that is not there, or none at all: nothing happens.
  EXPECT_EQ(RemoveOldInsertFiles(dir.File("missing"), kExe / "kavex.exe", now), 0);
  EXPECT_EQ(RemoveOldInsertFiles({}, kExe / "kavex.exe", now), 0);
}

// The capture's export file and the insert file go into the work folder,
// under the executable's name; nothing is written beside the executable.
TEST(DataFolders, CaptureAndInsertWriteIntoTheWorkFolder) {
  const TempDir dir("kavex 作業フォルダ ");
  const fs::path exeFolder = dir.File("Program Files");
  const fs::path work = dir.File("Local") / "KAVEX";
  fs::create_directories(exeFolder);
  fs::create_directories(work);
  RecordingCanvas image1{kPreviewSize.width, kPreviewSize.height};
  RecordingCanvas image2{kCameraViewSize.width, kCameraViewSize.height};
  RecordingCanvas image3{kCameraViewSize.width, kCameraViewSize.height};
  MemoryControls controls{image1, image2, image3};
  FakeCad cad;
  FakeClock clock;
  ScriptedDialogs dialogs;
  MainFormEnv env = Env(controls);
  env.Cad = &cad;
  env.Time = &clock;
  env.Ask = &dialogs;
  env.ExePath = exeFolder / "kavex.exe";
  env.WorkFolder = work;
  TForm3 form(env);
  form.FormCreate();

  dialogs.inputs = {"0"};
  form.Button5Click();
  form.Timer1Timer();
  const StubPoint at{1, 1, 0};
  cad.Session.UserSelects(
      CadScenario{"  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n"
                  " 20\r\n0\r\n 30\r\n0\r\n 11\r\n100\r\n 21\r\n100\r\n 31\r\n0\r\n"
                  "  0\r\nENDSEC\r\n  0\r\nEOF\r\n",
                  false},
      &at);
  form.Timer1Timer();
  cad.Session.UserPicksPoint({0, 0, 0});
  form.Timer1Timer();
  ASSERT_EQ(form.Model.PlanLines().size(), 1u);
  EXPECT_EQ(form.Capture().ExportPath(), work / "kavex.dxf");

  form.Button2Click();
  EXPECT_TRUE(dialogs.errors.empty());
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(work)) names.push_back(PathToUtf8(e.path().filename()));
  ASSERT_EQ(names.size(), 2u);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names[0], "kavex.dxf");
  EXPECT_TRUE(IsInsertFileName(names[1], "kavex")) << names[1];
  EXPECT_NE(cad.Session.Received().back().find(PathToUtf8(work / PathFromUtf8(names[1]))),
            std::string::npos);
  EXPECT_TRUE(fs::is_empty(exeFolder));
}

}  // namespace
}  // namespace kavex::test
