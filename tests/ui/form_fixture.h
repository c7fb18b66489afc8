// The main window's logic on controls kept in memory, with a recording
// canvas behind each image and a settings file of its own per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/utf8_path.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"
#include "ui/main_form.h"
#include "ui/memory_controls.h"
#include "ui/recording_canvas.h"

namespace kavex::test {

// The window logic's environment with controls and a settings file only.
inline MainFormEnv Env(MainControls& controls, std::filesystem::path settings = {}) {
  MainFormEnv env;
  env.Controls = &controls;
  env.SettingsPath = std::move(settings);
  return env;
}

// The calls recorded on `image` from its first "pen" on: what was drawn
// after the image was cleared.
inline std::vector<std::string> CallsFromFirstPen(const RecordingCanvas& image) {
  std::vector<std::string> out;
  bool drawing = false;
  for (const std::string& call : image.calls) {
    drawing = drawing || call.rfind("pen ", 0) == 0;
    if (drawing) out.push_back(call);
  }
  return out;
}

// One run of the window: its controls, its canvases, its logic started.
struct WindowRun {
  WindowRun(const std::filesystem::path& settings, const std::filesystem::path& views = {})
      : form(MakeEnv(settings, views)) {
    form.FormCreate();
    form.ReadLastViews();
  }
  MainFormEnv MakeEnv(const std::filesystem::path& settings, const std::filesystem::path& views) {
    MainFormEnv env = Env(controls, settings);
    env.ViewsPath = views;
    env.Ask = &dialogs;
    return env;
  }
  // The preview's drawing calls from its first pen on, as Toushi makes them.
  std::vector<std::string> Preview() const { return CallsFromFirstPen(image1); }
  void Forget() {
    image1.calls.clear();
    image2.calls.clear();
    image3.calls.clear();
  }

  RecordingCanvas image1{kPreviewSize.width, kPreviewSize.height};
  RecordingCanvas image2{kCameraViewSize.width, kCameraViewSize.height};
  RecordingCanvas image3{kCameraViewSize.width, kCameraViewSize.height};
  MemoryControls controls{image1, image2, image3};
  ScriptedDialogs dialogs;
  TForm3 form;
};

class FormTest : public ::testing::Test {
 protected:
  RecordingCanvas image1{kPreviewSize.width, kPreviewSize.height};
  RecordingCanvas image2{kCameraViewSize.width, kCameraViewSize.height};
  RecordingCanvas image3{kCameraViewSize.width, kCameraViewSize.height};
  MemoryControls controls{image1, image2, image3};
  TempDir temp{"kavex-ui "};
  std::filesystem::path settings = temp.File("kavex.ini");
  TForm3 form{Env(controls, settings)};

  void Forget() {
    image1.calls.clear();
    image2.calls.clear();
    image3.calls.clear();
  }

  // The recorded calls of the preview from the first "pen" on: what
  // ImageDisp drew after Toushi cleared the image.
  std::vector<std::string> PreviewLines() const { return CallsFromFirstPen(image1); }
};

inline Tacline Seg(double x0, double y0, double z0, double x1, double y1, double z1,
                   std::int32_t men) {
  return Tacline{cadpt{x0, y0, z0}, cadpt{x1, y1, z1}, men};
}

// A segment of the plane z = 0, as a projected set holds it.
inline Tacline Flat(double x0, double y0, double x1, double y1, std::int32_t men = MenRight) {
  return Seg(x0, y0, 0, x1, y1, 0, men);
}

}  // namespace kavex::test
