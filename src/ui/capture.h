// The capture of a view from the CAD application, as a state machine of
// its own: the user selects the view's objects there, the CAD application
// exports them and the user picks the view's base point; the lines are
// read back, placed in the world and handed to the window. Driven by the
// window's 500 ms tick (Timer1), which polls the CAD command line for the
// idle prompt between the steps; nothing here waits for the user.
//
// A capture talks only to the CAD application it started with (CadWork).
// Any command that does not arrive, a CAD application that stops answering,
// is closed or is replaced by another, ends the capture at once with a
// message; nothing more is sent and the line sets stay as they were.
//
// The steps, each a method of its own: Start (the button), Tick (the
// timer: the selection is over → SelectionDone, the base point is picked
// → BasePointDone), Cancel (Esc, or the button again), End (something else
// takes the CAD application over, as the insert does). What a capture needs
// of the window goes through CaptureHost; the questions and messages
// through Dialogs.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "cadlink/cad_link.h"
#include "dxf/capture_lines.h"
#include "dxf/entity_model.h"
#include "engine/line_model.h"
#include "ui/capture_step.h"
#include "ui/dialogs.h"

namespace kavex {

// What a capture asks of the window it runs in.
class CaptureHost {
 public:
  virtual ~CaptureHost() = default;

  // The note over the preview: what the user is to do or wait for, shown
  // on the screen at once; empty takes it away. Whether one is shown.
  virtual void ShowNote(std::string note) = 0;
  virtual bool NoteShown() const = 0;
  // The 500 ms tick that calls ViewCapture::Tick, on or off.
  virtual void SetTimerEnabled(bool enabled) = 0;
  // The main window in front of the CAD application, before a question or
  // a message the user must see.
  virtual void BringToFront() = 0;
  // For a CAD application that does not answer, whose foreground is not
  // taken (that would wait for it): on, the main window and the message it
  // shows next stand above every other window and its taskbar button
  // flashes; off, it stands among the others again.
  virtual void KeepOnTop(bool on) = 0;
  // The wait cursor over the window, while the export is read.
  virtual void SetWaitCursor(bool on) = 0;
  // The user's decimal separator, for the typed distance. What the CAD
  // application shows on its command line has a point in every locale.
  virtual char DecimalSeparator() const = 0;
  // The lines of view `men` have been replaced: the diagrams and the
  // preview again.
  virtual void ViewCaptured(Men men) = 0;
};

// The partners of a capture. Without a CAD application or a clock no
// capture runs (a button only asks whether to keep the view's lines);
// without dialogs nothing is asked and nothing said.
struct CaptureLinks {
  CadLink* Cad = nullptr;
  Clock* Time = nullptr;
  Dialogs* Ask = nullptr;
  // The file the CAD application exports the selection to.
  std::filesystem::path ExportPath;
};

class ViewCapture {
 public:
  // Captures into the views of `model`.
  ViewCapture(LineModel& model, CaptureHost& host, CaptureLinks links);
  ViewCapture(const ViewCapture&) = delete;
  ViewCapture& operator=(const ViewCapture&) = delete;

  // The capture button of view `men`: starts its capture; pressed while
  // that capture runs, abandons it. A capture of another view that runs
  // is dropped first.
  void Start(Men men);
  // Timer1: moves on when the CAD application has come back to its idle
  // prompt.
  void Tick();
  // The capture is abandoned and the CAD application's command cancelled.
  void Cancel();
  // The capture is over without a word to the CAD application: something
  // else has cancelled its command.
  void End();

  // Whether a capture waits for the CAD application.
  bool Running() const { return cad_.has_value(); }
  // The step of the running capture; after a selection that picked
  // nothing, the step it ended at; Idle otherwise.
  CaptureStage Stage() const { return stage_; }
  // How many lines of its view the last capture started keeps in front of
  // the new ones.
  std::size_t Keep() const { return keep_; }
  const std::filesystem::path& ExportPath() const { return links_.ExportPath; }
  // The entities of the last export read: none once its lines are placed.
  const DxfModel& Export() const { return dxf_; }

 private:
  // The steps.
  void SelectionDone(Men men);
  void BasePointDone(Men men);
  // The export read and drawn as segments of view `men` into `drawn`, with
  // what could not be drawn in `report`; false, the user told why, when
  // the capture cannot go on.
  bool ReadExport(Men men, LineSet& drawn, CaptureDrawReport& report);
  // The distance of the view's plane, as the user answers it; nothing when
  // the question was cancelled (キャンセル, Esc): the capture then ends with
  // the view as it was. Without dialogs, 0. An answer out of
  // range (ui/value_ranges.h) is refused with the range and asked again.
  std::optional<double> AskDistance(Men men);
  // The point the CAD application holds in the system variable `variable`
  // (LASTPOINT, in its current user coordinate system; UCSORG, UCSXDIR,
  // UCSYDIR in world coordinates), as it shows it: decimals with a point
  // whatever the user's settings. Nothing when it cannot be read or the
  // CAD application failed: the capture is then over and the user told
  // why, `what` naming the point.
  std::optional<cadpt> ReadCadPoint(Men men, const char* variable, const char* what);
  // The picked point `user`, in the CAD application's current user
  // coordinate system, as a world point (the export's coordinates). Nothing
  // when the system cannot be read: the capture is then over, the user told.
  std::optional<cadpt> ToWorld(Men men, const cadpt& user);
  // Removes the previous export, so that only a file the CAD application
  // writes in this capture is read. False when it stays: the capture is
  // then over (or never starts) and the user is told the file and why.
  bool RemoveExport(Men men, bool begun);
  // The capture is over: no timer, no CAD application held, no note.
  void Finish();
  // A call to the CAD application failed: the capture ends and the user
  // is told why. The line sets stay as they were.
  void Fail(Men men);
  void Tell(const std::string& text);

  LineModel& model_;
  CaptureHost& host_;
  CaptureLinks links_;
  CaptureStage stage_ = CaptureStage::Idle;
  std::size_t keep_ = 0;
  // The CAD application the running capture talks to, from its start to
  // the base point; empty when no capture waits for the CAD application.
  std::optional<CadWork> cad_;
  DxfModel dxf_;
};

}  // namespace kavex
