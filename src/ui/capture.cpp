// The capture of a view: the state machine of ui/capture.h, step by step.
#include "ui/capture.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <utility>

#include "cadlink/acad_var.h"
#include "cadlink/window_rules.h"
#include "common/utf8_path.h"
#include "dxf/dxf_reader.h"
#include "geometry/transform.h"
#include "ui/cad_messages.h"
#include "ui/read_messages.h"
#include "ui/value_ranges.h"
#include "ui/view_info.h"
#include "ui/view_placement.h"

namespace kavex {
namespace {

// LASTPOINT is set to this point before the selection: still there after
// it, nothing was picked. Whole numbers, so that its text needs no decimal
// mark.
constexpr cadpt kLastPointSentinel{123, 456, 789};
constexpr const char* kCancelTwice = "\x03\x03";

// The command that sets LASTPOINT to the sentinel: "LASTPOINT 123,456,789 ".
std::string SetLastPointCommand() {
  char text[96];
  std::snprintf(text, sizeof text, "LASTPOINT %.0f,%.0f,%.0f ", kLastPointSentinel.x,
                kLastPointSentinel.y, kLastPointSentinel.z);
  return text;
}

// Exports above this size show their progress over the preview; smaller
// ones are read before a repaint would show anything.
constexpr std::uintmax_t kProgressFileSize = 1u << 20;

// The note over the preview while the CAD application waits for the user.
std::string WaitingNote(Men men, const char* what) {
  const ViewInfo& v = InfoOf(men);
  return std::string(v.name) + ": " + what + "\n中止: Esc キー または [" + v.captureCaption +
         "] ボタン";
}

// The end of every message that stops a capture.
std::string Abandoned(Men men) {
  return std::string("\n") + InfoOf(men).name + "の取り込みを中止しました。";
}

// The read's progress as a percentage in the preview's note, shown in
// steps of 10 %.
class NoteProgress {
 public:
  NoteProgress(CaptureHost& host, std::string prefix) : host_(host), prefix_(std::move(prefix)) {}
  void operator()(int percent) {
    const int shown = percent / 10 * 10;
    if (shown <= shown_) return;
    shown_ = shown;
    host_.ShowNote(prefix_ + std::to_string(shown) + "%");
  }

 private:
  CaptureHost& host_;
  std::string prefix_;
  int shown_ = 0;
};

// The wait cursor for the lifetime of a piece of long work.
class WaitCursor {
 public:
  explicit WaitCursor(CaptureHost& host) : host_(host) { host_.SetWaitCursor(true); }
  ~WaitCursor() { host_.SetWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  CaptureHost& host_;
};

}  // namespace

ViewCapture::ViewCapture(LineModel& model, CaptureHost& host, CaptureLinks links)
    : model_(model), host_(host), links_(std::move(links)) {}

void ViewCapture::Cancel() {
  if (!Running()) return;
  // Ends the selection or the point pick in the CAD application; whether
  // it arrives changes nothing here.
  cad_->SendAcadCommand(kCancelTwice);
  Finish();
}

void ViewCapture::End() { Finish(); }

void ViewCapture::Start(Men men) {
  const ViewInfo& view = InfoOf(men);
  // The button of the running capture, pressed again, abandons it.
  if (Running() && StageView(stage_) == men) return Cancel();
  // Any other running capture is dropped; the new one's first command
  // cancels what the CAD application was doing for it.
  Finish();

  keep_ = model_.InputSet(men).size();
  // Lines there already: kept in front of the new ones when the user says
  // so. Asked once the CAD application is found, not before a message that
  // there is none; and in front of it, then it comes back to the front.
  const auto askKeep = [&] {
    if (keep_ > 0 && !(links_.Ask && links_.Ask->AskYesNo(view.appendQuestion, "追加処理"))) {
      keep_ = 0;
    }
  };

  if (links_.Cad == nullptr) return askKeep();
  // An old export that cannot be removed could be read as this view's:
  // nothing is sent to the CAD application then.
  if (!RemoveExport(men, false)) {
    keep_ = 0;
    return;
  }
  cad_.emplace(*links_.Cad);
  if (!cad_->Begin()) {
    const CadStatus failure = cad_->Failure();
    cad_.reset();
    keep_ = 0;
    Tell(CadFailureReason(failure, false) + "\n" + view.name + "の取り込みを開始できません。");
    return;
  }
  if (keep_ > 0) {
    host_.BringToFront();
    askKeep();
    cad_->ActivateAcad();
  }
  cad_->SendAcadCommand(kCancelTwice + SetLastPointCommand());
  cad_->SendAcadCommand("SELECT ");
  if (cad_->Failed()) return Fail(men);
  stage_ = StageOf(men, CapturePhase::Select);
  host_.SetTimerEnabled(true);
  host_.ShowNote(WaitingNote(men, "CAD で図形を選択してください"));
}

void ViewCapture::Tick() {
  if (!Running() || links_.Time == nullptr) return;
  const std::optional<Men> men = StageView(stage_);
  if (!men) return;
  const std::string prompt = ReadAcadCommandLine(*cad_, *links_.Time);
  if (cad_->Failed()) return Fail(*men);
  if (!IsIdlePrompt(prompt)) return;
  if (StagePhase(stage_) == CapturePhase::Select) {
    SelectionDone(*men);
  } else {
    BasePointDone(*men);
  }
}

std::optional<cadpt> ViewCapture::ReadCadPoint(Men men, const char* variable, const char* what) {
  const std::string shown = GetAcadVar(*cad_, *links_.Time, variable);
  if (cad_->Failed()) {
    Fail(men);
    return std::nullopt;
  }
  TAcadPoint p;
  if (ParseAcadPoint(shown, p, '.')) return ToCadpt(p);
  // Nothing to read because the CAD application has just been closed.
  const bool closed = shown.empty() && !cad_->AcadWindowAlive();
  Finish();
  host_.BringToFront();
  Tell((closed ? CadFailureReason(CadStatus::NoCad, true) : UnreadCadPointReason(what, shown)) +
       Abandoned(men));
  return std::nullopt;
}

std::optional<cadpt> ViewCapture::ToWorld(Men men, const cadpt& user) {
  const auto origin = ReadCadPoint(men, "UCSORG", "ユーザー座標系の原点 (UCSORG)");
  if (!origin) return std::nullopt;
  const auto xdir = ReadCadPoint(men, "UCSXDIR", "ユーザー座標系の X 軸の向き (UCSXDIR)");
  if (!xdir) return std::nullopt;
  const auto ydir = ReadCadPoint(men, "UCSYDIR", "ユーザー座標系の Y 軸の向き (UCSYDIR)");
  if (!ydir) return std::nullopt;
  const auto toWorld = UserToWorld(TAcadPoint{origin->x, origin->y, origin->z},
                                   TAcadPoint{xdir->x, xdir->y, xdir->z},
                                   TAcadPoint{ydir->x, ydir->y, ydir->z});
  if (!toWorld) {
    // As the CAD application shows directions: four decimals, a point.
    const auto text = [](const cadpt& p) {
      std::string out;
      for (const double v : {p.x, p.y, p.z}) {
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
        if (!out.empty()) out += ',';
        out.append(buf, res.ptr);
      }
      return out;
    };
    Finish();
    host_.BringToFront();
    Tell(UnusableUcsReason(text(*xdir), text(*ydir)) + Abandoned(men));
    return std::nullopt;
  }
  const TAcadPoint world = Apply(*toWorld, TAcadPoint{user.x, user.y, user.z});
  return cadpt{static_cast<double>(world.x), static_cast<double>(world.y),
               static_cast<double>(world.z)};
}

bool ViewCapture::RemoveExport(Men men, bool begun) {
  std::error_code error;
  std::filesystem::remove(links_.ExportPath, error);
  if (!error) return true;
  if (begun) Finish();
  host_.BringToFront();
  Tell(StaleExportReason(links_.ExportPath, error) +
       (begun ? Abandoned(men)
              : std::string("\n") + InfoOf(men).name + "の取り込みを開始できません。"));
  return false;
}

void ViewCapture::Finish() {
  host_.SetTimerEnabled(false);
  const bool noted = host_.NoteShown();
  if (Running()) stage_ = CaptureStage::Idle;
  cad_.reset();
  if (noted) host_.ShowNote({});
}

void ViewCapture::Fail(Men men) {
  const CadStatus failure = cad_ ? cad_->Failure() : CadStatus::NoCad;
  Finish();
  // The user is at the CAD application: the message comes up in front of
  // it. A hung one keeps the foreground (taking it would wait for its
  // input): the message stands above it and the taskbar button flashes.
  if (failure != CadStatus::NotAnswering && failure != CadStatus::Stopped) {
    host_.BringToFront();
    Tell(CadFailureReason(failure, true) + Abandoned(men));
    return;
  }
  host_.KeepOnTop(true);
  Tell(CadFailureReason(failure, true) + Abandoned(men));
  host_.KeepOnTop(false);
}

void ViewCapture::Tell(const std::string& text) {
  if (links_.Ask) links_.Ask->ShowError(text);
}

// The selection has ended: export it and ask for the base point, unless
// the user picked nothing.
void ViewCapture::SelectionDone(Men men) {
  host_.SetTimerEnabled(false);
  const auto last = ReadCadPoint(men, "LastPoint", "最後の点 (LASTPOINT)");
  if (!last) return;
  if (last->x == kLastPointSentinel.x && last->y == kLastPointSentinel.y &&
      last->z == kLastPointSentinel.z) {
    // Nothing picked (the selection was cancelled): the capture is over,
    // its step kept.
    const CaptureStage stage = stage_;
    Finish();
    stage_ = stage;
    return;
  }
  // Removed at the start; whatever stands there now is not this capture's.
  if (!RemoveExport(men, true)) return;

  cad_->SendAcadCommand("FILEDIA 0 ");
  cad_->SendAcadCommand("DXFOUT " + PathToUtf8(links_.ExportPath) + "\rO P \rV 2000 16\r");
  cad_->SendAcadCommand("FILEDIA 1 ");
  cad_->SendAcadCommand("ID ");
  if (cad_->Failed()) return Fail(men);
  stage_ = StageOf(men, CapturePhase::BasePoint);
  host_.SetTimerEnabled(true);
  host_.ShowNote(WaitingNote(men, "CAD で基点を指示してください"));
}

// The base point is picked: read the export, ask for the distance, place
// the lines and show them.
void ViewCapture::BasePointDone(Men men) {
  host_.SetTimerEnabled(false);
  const auto picked = ReadCadPoint(men, "LastPoint", "基点 (LASTPOINT)");
  if (!picked) return;
  const auto world = ToWorld(men, *picked);
  if (!world) return;
  const cadpt origin = *world;
  // The CAD application's part is done.
  Finish();

  LineSet drawn;
  CaptureDrawReport report;
  if (!ReadExport(men, drawn, report)) return;

  host_.BringToFront();
  // What could not be drawn is said before the picture is made without it.
  if (const std::string undrawn = UndrawnText(report); !undrawn.empty() && links_.Ask) {
    links_.Ask->ShowMessage(std::string(InfoOf(men).name) + ": " + undrawn, kReadErrorCaption);
  }
  // A cancelled question ends the capture with nothing changed: the view
  // keeps its lines and its base point.
  const std::optional<double> d = AskDistance(men);
  if (!d) return;
  // The view as it was stays at hand until the new one is shown: should
  // that fail, it comes back.
  View before = model_.ViewOf(men);
  PlaceDrawnView(model_.InputSet(men), keep_, std::move(drawn), origin, *d);
  model_.ViewOf(men).Origin = origin;
  try {
    host_.ViewCaptured(men);
  } catch (...) {
    model_.ViewOf(men) = std::move(before);
    throw;
  }
}

bool ViewCapture::ReadExport(Men men, LineSet& drawn, CaptureDrawReport& report) {
  const ViewInfo& view = InfoOf(men);
  const std::filesystem::path& file = links_.ExportPath;
  {
    WaitCursor wait(host_);
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    DxfReadOptions options;
    if (!sizeError && size >= kProgressFileSize) {
      options.progress = NoteProgress(host_, std::string(view.name) + ": 読み込み中 ");
      host_.ShowNote(std::string(view.name) + ": 読み込み中 0%");
    }
    const DxfReadResult read = ReadDxfFile(dxf_, file, options);
    if (const std::string unread = UnreadExportReason(read.status); !unread.empty()) {
      dxf_.Clear();
      host_.ShowNote({});
      Tell(unread + "\n" + PathToUtf8(file) + Abandoned(men));
      return false;
    }
    // A pair that does not read: the user is shown where, and the capture
    // goes on with what was read before it.
    if (read.status == DxfReadStatus::ReadError && links_.Ask) {
      host_.BringToFront();
      links_.Ask->ShowMessage(ReadErrorText(read.error), kReadErrorCaption);
    }
    if (host_.NoteShown()) host_.ShowNote(std::string(view.name) + ": 線分に変換中…");
    report = DrawView(dxf_, men, drawn);
    if (host_.NoteShown()) host_.ShowNote({});
  }
  // The export is consumed: nothing of it is kept until the next one.
  dxf_.Clear();
  if (report.tooMany) {
    Tell(TooManySegmentsReason() + Abandoned(men));
    return false;
  }
  if (drawn.empty()) {
    Tell(std::string("選択した図形に、取り込める線 (線分・ポリライン・円・円弧・楕円・スプライン・"
                     "ブロック) がありません。") +
         Abandoned(men));
    return false;
  }
  return true;
}

std::optional<double> ViewCapture::AskDistance(Men men) {
  if (links_.Ask == nullptr) return 0.0;
  const ViewInfo& view = InfoOf(men);
  std::string preset = "0";
  for (;;) {
    const auto answer = links_.Ask->AskInput(view.distanceCaption, view.distanceLabel, preset);
    if (!answer) return std::nullopt;
    const auto d = CheckDistance(*answer, host_.DecimalSeparator(), view.distanceCaption);
    if (d) return d.value;
    Tell(d.refusal);
    preset = *answer;
  }
}

}  // namespace kavex
