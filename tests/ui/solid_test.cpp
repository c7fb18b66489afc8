// 立体 in the window: the preview and the insert show the mass, views that
// make none are told once per cause, the camera may stand on any side.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/ui/form_fixture.h"
#include "ui/insert_picture.h"

namespace kavex::test {
namespace {

void Polygon(LineSet& set, Men men, std::vector<cadpt> c) {
  for (std::size_t k = 0; k < c.size(); ++k) set.push_back(Tacline{c[k], c[(k + 1) % c.size()], men});
}

// A box 8000 x 6000 x 3000 with rooms in the plan.
LineModel Box() {
  LineModel m;
  Polygon(m.RightLines(), MenRight, {{0, 0, 0}, {8000, 0, 0}, {8000, 0, 3000}, {0, 0, 3000}});
  Polygon(m.LeftLines(), MenLeft, {{0, 0, 0}, {0, 6000, 0}, {0, 6000, 3000}, {0, 0, 3000}});
  Polygon(m.PlanLines(), MenPlan, {{0, 0, 0}, {8000, 0, 0}, {8000, 6000, 0}, {0, 6000, 0}});
  m.PlanLines().push_back(Tacline{{4000, 0, 0}, {4000, 6000, 0}, MenPlan});
  return m;
}

std::vector<std::string> Strokes(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k + 1 < calls.size(); ++k) {
    if (calls[k].rfind("move ", 0) == 0 && calls[k + 1].rfind("line ", 0) == 0)
      out.push_back(calls[k] + " " + calls[k + 1]);
  }
  return out;
}

class Solid : public ::testing::Test {
 protected:
  TempDir temp{"kavex-solid "};
  WindowRun run{temp.File("kavex.ini")};
  TForm3& form = run.form;
};

TEST_F(Solid, TheMenuItemShowsTheMassAndTheInsertTakesIt) {
  form.Model = Box();
  for (const bool projection : {false, true}) {
    run.controls.Check(CheckId::CheckBox4) = projection;
    form.CheckBox4Click();
    run.Forget();
    form.Toushi();
    const std::vector<std::string> all = Strokes(run.image1.calls);

    run.Forget();
    form.SolidClick();
    ASSERT_TRUE(form.SolidChecked());
    EXPECT_EQ(form.SolidFailure(), "");
    ASSERT_NE(form.VisibleLines(), nullptr);
    EXPECT_NE(&form.PictureModel(), &form.Model);
    // The front and the left end face the camera (the top is above it):
    // their seven edges, and the outlines carried onto them; the room
    // line carried onto the top is hidden.
    const std::vector<std::string> seen = Strokes(run.image1.calls);
    EXPECT_GE(seen.size(), 7u) << projection;
    EXPECT_NE(seen, all);
    const auto picture = MakeInsertPicture(form.PictureModel(), projection, form.PictureShown(),
                                           form.VisibleLines());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->lineCount, seen.size());

    run.Forget();
    form.SolidClick();
    EXPECT_FALSE(form.SolidChecked());
    EXPECT_EQ(form.VisibleLines(), nullptr);
    EXPECT_EQ(Strokes(run.image1.calls), all);
  }
  EXPECT_TRUE(run.dialogs.errors.empty());
}

TEST_F(Solid, NoMassIsToldOncePerCauseAndThePictureStaysAsWithout) {
  LineModel m = Box();
  m.PlanLines().clear();
  form.Model = m;
  run.Forget();
  form.Toushi();
  const std::vector<std::string> without = Strokes(run.image1.calls);
  run.Forget();
  form.SolidClick();
  ASSERT_EQ(run.dialogs.errors.size(), 1u);
  EXPECT_NE(run.dialogs.errors[0].find("平面に線がないため、立体を作れません。"),
            std::string::npos);
  EXPECT_EQ(form.SolidFailure(), "平面に線がないため、立体を作れません。");
  EXPECT_EQ(form.VisibleLines(), nullptr);
  EXPECT_EQ(Strokes(run.image1.calls), without);
  // Redraws with the same cause say nothing more.
  form.Toushi();
  form.Toushi();
  EXPECT_EQ(run.dialogs.errors.size(), 1u);
  // Another cause: a plan of one line encloses nothing.
  form.Model.PlanLines() = {Tacline{{0, 0, 0}, {8000, 0, 0}, MenPlan}};
  form.Toushi();
  ASSERT_EQ(run.dialogs.errors.size(), 2u);
  EXPECT_NE(run.dialogs.errors[1].find("平面の線が閉じた外形を作らない"), std::string::npos);
  // Outlines with nothing in common.
  form.Model = Box();
  for (Tacline& l : form.Model.PlanLines()) l.stpt.x += 20000, l.edpt.x += 20000;
  form.Toushi();
  ASSERT_EQ(run.dialogs.errors.size(), 3u);
  EXPECT_NE(run.dialogs.errors[2].find("共通する部分がない"), std::string::npos);
  // A mass: nothing to say; and off and on again, a cause is told again.
  form.Model = Box();
  form.Toushi();
  EXPECT_EQ(form.SolidFailure(), "");
  EXPECT_NE(form.VisibleLines(), nullptr);
  form.Model.PlanLines().clear();
  form.SolidClick();
  form.SolidClick();
  EXPECT_EQ(run.dialogs.errors.size(), 4u);
}

// Without the mass a drag reaches only the lower left of the origin; with
// it any side, the pan turned toward the origin. Turned off, a camera on
// another side goes back to the start camera.
TEST_F(Solid, TheCameraStandsOnAnySideOnlyWithTheMass) {
  form.Model = Box();
  const CameraDiagrams& d = form.Diagrams();
  const int x = d.Base2X + 30, y = d.Base2Y - 40;  // to the upper right
  form.Image2MouseDown(d.Marker2X, d.Marker2Y);
  form.Image2MouseMove(x, y);
  form.Image2MouseUp(x, y);
  EXPECT_EQ(form.Model.CameraX, -25000);
  EXPECT_EQ(form.Model.CameraY, -25000);

  form.SolidClick();
  form.Image2MouseDown(d.Marker2X, d.Marker2Y);
  form.Image2MouseMove(x, y);
  form.Image2MouseUp(x, y);
  EXPECT_GT(form.Model.CameraX, 0);
  EXPECT_GT(form.Model.CameraY, 0);
  // Toward the origin: 180 + atan(40 / 30).
  EXPECT_EQ(run.controls.Edit(EditId::Edit4), "233");
  EXPECT_NE(form.VisibleLines(), nullptr);

  // Typed on another side.
  run.dialogs.inputs = {"5000", "-3000"};
  form.Image2DblClick();
  EXPECT_EQ(form.Model.CameraX, 5000);
  EXPECT_EQ(form.Model.CameraY, -3000);
  EXPECT_EQ(run.controls.Edit(EditId::Edit4), "149");
  EXPECT_TRUE(run.dialogs.errors.empty());

  form.SolidClick();
  EXPECT_EQ(form.Model.CameraX, -25000);
  EXPECT_EQ(form.Model.CameraY, -25000);
  EXPECT_EQ(run.controls.Edit(EditId::Edit4), "45");
  // Typed without the mass: refused.
  run.dialogs.inputs = {"5000", "-5000"};
  form.Image2DblClick();
  EXPECT_FALSE(run.dialogs.errors.empty());
  EXPECT_EQ(form.Model.CameraX, -25000);
}

// Kept under [CheckBox] as Solid; a camera on another side is taken from
// the file only with it.
TEST(SolidSettings, AreKeptAndTheCameraOfAnySideWithThem) {
  struct Case {
    const char* file;
    bool solid;
    std::int32_t x, y;
  };
  for (const Case& c : {Case{"", false, -25000, -25000},
                        Case{"[CheckBox]\nSolid=1\n[Camera]\nX=5000\nY=3000\n", true, 5000, 3000},
                        Case{"[CheckBox]\nSolid=0\n[Camera]\nX=5000\nY=3000\n", false, -25000,
                             -25000},
                        Case{"[CheckBox]\nSolid=1\n[Camera]\nX=-2000000000\nY=3000\n", true,
                             -25000, -25000}}) {
    TempDir temp{"kavex-solid-ini "};
    const auto ini = temp.File("kavex.ini");
    std::ofstream(ini, std::ios::binary) << c.file;
    {
      WindowRun run(ini);
      EXPECT_EQ(run.form.SolidChecked(), c.solid) << c.file;
      EXPECT_EQ(run.form.Model.CameraX, c.x) << c.file;
      EXPECT_EQ(run.form.Model.CameraY, c.y) << c.file;
      if (!c.solid) run.form.SolidClick();
      run.form.FormDestroy();
    }
    WindowRun next(ini);
    EXPECT_TRUE(next.form.SolidChecked()) << c.file;
  }
}

}  // namespace
}  // namespace kavex::test
