// The preview menu's pictures for a presentation through the window logic:
// 線の太さ in the preview and the insert, and the viewpoints kept by name
// (saved, chosen, renamed, deleted, kept across a restart).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/ui/form_fixture.h"
#include "tests/ui/house_fixture.h"
#include "ui/insert_picture.h"
#include "ui/picture_messages.h"

namespace kavex::test {
namespace {

std::string Width(double mm) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "width %g", mm * 96 / 25.4);
  return buf;
}

std::vector<std::string> Only(const std::vector<std::string>& calls, const char* prefix) {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

class Presentation : public ::testing::Test {
 protected:
  // The house in the window, started as after a restart.
  TForm3& Start(TForm3& form) {
    form.FormCreate();
    form.ReadLastViews();
    form.Model.Views = SampleHouse().Views;
    image1.calls.clear();
    form.Toushi();
    return form;
  }
  MainFormEnv MakeEnv() {
    MainFormEnv env = Env(controls, settings);
    env.Ask = &dialogs;
    env.ExePath = temp.File("kavex.exe");
    env.ViewpointsPath = temp.File("kavex.viewpoints.txt");
    return env;
  }
  // The insert file of "CAD へ挿入" (no clock: its time is all zeros).
  std::string Insert(TForm3& form) {
    const auto file = InsertFilePath(temp.File("kavex.exe"), LocalTime{});
    std::filesystem::remove(file);
    form.Button2Click();
    return ReadFile(file);
  }

  RecordingCanvas image1{kPreviewSize.width, kPreviewSize.height};
  RecordingCanvas image2{kCameraViewSize.width, kCameraViewSize.height};
  RecordingCanvas image3{kCameraViewSize.width, kCameraViewSize.height};
  MemoryControls controls{image1, image2, image3};
  ScriptedDialogs dialogs;
  TempDir temp{"kavex-present "};
  std::filesystem::path settings = temp.File("kavex.ini");
};

// 線の太さ: the preview draws the thin classes first, each at its width on
// paper seen at 96 pixels to the inch, and goes back to the one-pixel pen;
// off again, the preview and the insert are those of before, call for call
// and byte for byte.
TEST_F(Presentation, LineWeightsInThePreviewAndTheInsert) {
  TForm3 form(MakeEnv());
  Start(form);
  const std::vector<std::string> plain = CallsFromFirstPen(image1);
  const std::string plainInsert = Insert(form);
  ASSERT_NE(plainInsert, "");
  EXPECT_TRUE(Only(plain, "width").empty());

  image1.calls.clear();
  form.LineWeightsClick();
  ASSERT_TRUE(form.LineWeightsChecked());
  ASSERT_NE(form.PictureClasses(), nullptr);
  const std::vector<std::string> weighted = CallsFromFirstPen(image1);
  const LineWeights w;
  EXPECT_EQ(Only(weighted, "width"),
            (std::vector<std::string>{Width(w.Of(LineClass::Detail)), Width(w.Of(LineClass::Crease)),
                                      Width(w.Of(LineClass::Outline)), Width(w.Of(LineClass::Ground)),
                                      "width 1"}));
  // The classes cut lines into pieces: as many lines or more.
  EXPECT_GE(Only(weighted, "line").size(), Only(plain, "line").size());
  const std::string weightedInsert = Insert(form);
  EXPECT_NE(weightedInsert.find("KAVEX_OUTLINE"), std::string::npos);
  EXPECT_EQ(weightedInsert.find("\r\n  8\r\n0\r\n"), std::string::npos) << "no line on layer 0";

  image1.calls.clear();
  form.LineWeightsClick();
  EXPECT_EQ(form.PictureClasses(), nullptr);
  EXPECT_EQ(CallsFromFirstPen(image1), plain);
  EXPECT_EQ(Insert(form), plainInsert);
}

// "画像として保存…" through the window logic: each kind written as asked,
// the PNG as wide as asked and on the paper chosen; a failure said, with
// the file that was there left as it was.
TEST_F(Presentation, SavePictureWritesEachKindAndSaysWhatFails) {
  TForm3 form(MakeEnv());
  Start(form);
  form.LineWeightsClick();
  const struct {
    PictureFormat format;
    const char* name;
    const char* starts;
  } kinds[] = {{PictureFormat::Png, "p.png", "\x89PNG"}, {PictureFormat::Svg, "p.svg", "<?xml"},
               {PictureFormat::Pdf, "p.pdf", "%PDF-"}};
  for (const auto& k : kinds) {
    PictureSaveOptions o;
    o.format = k.format;
    o.pngWidth = 600;
    o.paper = Paper::A3;
    EXPECT_TRUE(form.SavePicture(temp.File(k.name), o, nullptr)) << k.name;
    EXPECT_EQ(ReadFile(temp.File(k.name)).rfind(k.starts, 0), 0u) << k.name;
  }
  // The PNG's size from its header: 600 wide, A3's aspect.
  const std::string png = ReadFile(temp.File("p.png"));
  const auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 600);
  EXPECT_EQ(be32(20), 424);
  // The page of the picture: the classes with 線の太さ, the paper white
  // unless black is asked.
  PictureSaveOptions black;
  black.black = true;
  const PagePicture page = form.PictureForPage(black);
  EXPECT_EQ(page.classes.size(), page.lines.size());
  EXPECT_TRUE(page.style.weights);
  EXPECT_EQ(page.style.background, colors::Black);
  EXPECT_TRUE(dialogs.errors.empty());

  PictureSaveOptions titled;
  titled.title = "南東からの透視図";
  EXPECT_FALSE(form.SavePicture(temp.File("t.png"), titled, nullptr));
  EXPECT_FALSE(std::filesystem::exists(temp.File("t.png")));
  const std::string written = ReadFile(temp.File("p.svg"));
  PictureSaveOptions svg;
  svg.format = PictureFormat::Svg;
  EXPECT_FALSE(form.SavePicture(temp.File("no such folder") / "p.svg", svg, nullptr));
  ASSERT_EQ(dialogs.errors.size(), 2u);
  EXPECT_EQ(dialogs.errors[0], "画像を保存できません。\n" + ExportFailureReason(ExportStatus::NoFont));
  EXPECT_EQ(dialogs.errors[1], "画像を保存できません。\n" + ExportFailureReason(ExportStatus::WriteFailed));

  // Nothing to draw: the views gone.
  form.SpeedButton1Click();
  form.SpeedButton2Click();
  form.SpeedButton3Click();
  EXPECT_FALSE(form.SavePicture(temp.File("p.svg"), svg, nullptr));
  EXPECT_EQ(dialogs.errors.back(), "画像を保存できません。\n" + ExportFailureReason(ExportStatus::NoLines));
  EXPECT_EQ(ReadFile(temp.File("p.svg")), written);
}

// A viewpoint saved under a name, the camera moved, the viewpoint chosen:
// camera, pan, swing, projection and options come back. Renamed and
// deleted; each change in the file at once, and the next start lists them.
TEST_F(Presentation, ViewpointsSavedChosenRenamedDeletedAndKept) {
  {
    TForm3 form(MakeEnv());
    Start(form);
    form.Model.CameraX = -18000;
    form.Model.CameraY = -9000;
    form.Model.CameraZ = 1200;
    controls.Edit(EditId::Edit4) = "30";
    controls.Edit(EditId::Edit5) = "-10";
    form.EditCommitted(EditId::Edit4);
    form.EditCommitted(EditId::Edit5);
    form.HideLinesClick();
    form.LineWeightsClick();
    dialogs.inputs = {"　南東から "};
    form.SaveViewpointClick();
    ASSERT_EQ(form.KeptViewpoints().Size(), 1u);
    EXPECT_EQ(form.KeptViewpoints()[0].name, "南東から");
    EXPECT_EQ(dialogs.asked.back(), "視点|この視点の名前を入力:|");

    // Another: the projection from the start camera.
    form.Model.CameraX = -25000;
    form.Model.CameraY = -25000;
    form.Model.CameraZ = 1600;
    controls.Check(CheckId::CheckBox4) = true;
    form.CheckBox4Click();
    form.HideLinesClick();
    form.LineWeightsClick();
    dialogs.inputs = {"", "北\t東", "投影"};  // refused twice, then taken
    form.SaveViewpointClick();
    EXPECT_EQ(dialogs.errors, (std::vector<std::string>{"視点の名前を入力してください。",
                                                         "視点の名前にタブや改行は使えません。"}));
    ASSERT_EQ(form.KeptViewpoints().Size(), 2u);
    dialogs.errors.clear();

    form.ChooseViewpoint(0);
    EXPECT_EQ(form.Model.CameraX, -18000);
    EXPECT_EQ(form.Model.CameraY, -9000);
    EXPECT_EQ(form.Model.CameraZ, 1200);
    EXPECT_EQ(controls.Edit(EditId::Edit4), "30");
    EXPECT_EQ(controls.Edit(EditId::Edit5), "-10");
    EXPECT_FALSE(controls.Check(CheckId::CheckBox4));
    EXPECT_TRUE(form.HideLinesChecked());
    EXPECT_TRUE(form.LineWeightsChecked());
    EXPECT_NE(form.VisibleLines(), nullptr);
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front();

    form.ChooseViewpoint(1);
    EXPECT_TRUE(controls.Check(CheckId::CheckBox4));
    EXPECT_EQ(controls.Edit(EditId::Edit5), "-15");
    EXPECT_FALSE(form.HideLinesChecked());
    EXPECT_EQ(form.Model.CameraX, -25000);

    // The same name again replaces it when the user says so.
    dialogs.inputs = {"投影"};
    dialogs.yesNo = {false};
    form.SaveViewpointClick();  // no: asked again, then cancelled
    dialogs.inputs = {"投影"};
    dialogs.yesNo = {true};
    controls.Edit(EditId::Edit4) = "60";
    form.EditCommitted(EditId::Edit4);
    form.SaveViewpointClick();
    ASSERT_EQ(form.KeptViewpoints().Size(), 2u);
    EXPECT_EQ(form.KeptViewpoints()[1].pan, 60);

    dialogs.inputs = {"投影", "北西から"};  // the other's name is taken
    form.RenameViewpointClick(0);
    EXPECT_EQ(dialogs.errors.back(), "同じ名前の視点がすでにあります。");
    EXPECT_EQ(form.KeptViewpoints()[0].name, "北西から");
    dialogs.yesNo = {false};
    form.DeleteViewpointClick(1);
    EXPECT_EQ(form.KeptViewpoints().Size(), 2u);
    dialogs.yesNo = {true};
    form.DeleteViewpointClick(1);
    ASSERT_EQ(form.KeptViewpoints().Size(), 1u);
    form.FormDestroy();
  }
  // The next start.
  TForm3 next(MakeEnv());
  Start(next);
  ASSERT_EQ(next.KeptViewpoints().Size(), 1u);
  EXPECT_EQ(next.KeptViewpoints()[0].name, "北西から");
  EXPECT_EQ(next.KeptViewpoints()[0].cameraX, -18000);
  EXPECT_TRUE(next.KeptViewpoints()[0].weights);
}

// A viewpoint kept for other views stays listed; chosen, it is taken and
// says why it shows nothing: here its camera looks away from the house,
// and then the views are gone.
TEST_F(Presentation, AViewpointThatNoLongerFitsSaysSo) {
  TForm3 form(MakeEnv());
  Start(form);
  controls.Edit(EditId::Edit4) = "225";
  form.EditCommitted(EditId::Edit4);
  dialogs.inputs = {"背後"};
  form.SaveViewpointClick();
  controls.Edit(EditId::Edit4) = "45";
  form.EditCommitted(EditId::Edit4);
  ASSERT_TRUE(dialogs.errors.empty());
  form.ChooseViewpoint(0);
  EXPECT_EQ(controls.Edit(EditId::Edit4), "225");
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], "視点「背後」のカメラの前には、今の三面図の線がありません。カメラの位置か向きを変えてください。");

  form.SpeedButton1Click();
  form.SpeedButton2Click();
  form.SpeedButton3Click();
  form.ChooseViewpoint(0);
  ASSERT_EQ(dialogs.errors.size(), 2u);
  EXPECT_EQ(dialogs.errors[1], "視点「背後」で見る三面図がありません（取り込んでいないか、表示していません）。");
  EXPECT_EQ(form.KeptViewpoints().Size(), 1u);
}

// A file that cannot be written: said, and the list stays as it was.
TEST_F(Presentation, AViewpointNotWrittenIsNotKept) {
  MainFormEnv env = MakeEnv();
  env.ViewpointsPath = temp.File("no such folder") / "kavex.viewpoints.txt";
  TForm3 form(env);
  Start(form);
  dialogs.inputs = {"南東から"};
  form.SaveViewpointClick();
  EXPECT_EQ(form.KeptViewpoints().Size(), 0u);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_NE(dialogs.errors[0].find("に書き込めません"), std::string::npos);
}

}  // namespace
}  // namespace kavex::test
