// A stand-in for the CAD application's command line: the commands KAVEX
// types, the prompts it reads, and the effects it relies on (LASTPOINT,
// object selection, DXFOUT, ID, -INSERT). Portable: the tests drive it in
// process, and cadstub.exe puts it behind real windows.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavex {

struct StubPoint {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const StubPoint&, const StubPoint&) = default;
};

// A user coordinate system: its origin and axes in world coordinates (unit
// vectors at right angles; z is x cross y). Points the stand-in prints and
// points typed to it are in it, as the CAD application's are; LASTPOINT
// holds a point of it. What DXFOUT writes and where the user clicks are
// world points.
struct StubUcs {
  StubPoint origin{0, 0, 0};
  StubPoint xdir{1, 0, 0};
  StubPoint ydir{0, 1, 0};

  // The system moved to `origin` and turned by `degrees` about the world z
  // axis.
  static StubUcs Turned(StubPoint origin, double degrees);
  StubPoint FromWorld(StubPoint p) const;
  StubPoint ToWorld(StubPoint p) const;
};

// What the user does in the drawing, set up by a test.
struct CadScenario {
  // The DXF text DXFOUT writes for the objects the user selects; empty
  // means the user selects nothing (DXFOUT then writes a drawing without
  // entities).
  std::string selectionDxf;
  // DXFOUT fails and writes no file.
  bool exportFails = false;
};

// What the user does in the CAD application, as a test (or a person at
// cadstub.exe's buttons) hands it to the stand-in in one line of text:
//   select FILE [x,y,z]       selects the objects whose DXF is in FILE ("-"
//                             for nothing), clicking at x,y,z if given
//   select-fail [FILE [x,y,z]] selects objects that cannot be exported
//   pick x,y,z                picks a point at the current prompt
//   cancel                    presses Esc
//   hang MS                   the program stops responding for MS ms
// FILE may hold blanks: the click is the part after the last blank, and only
// when that part reads as a point.
struct UserAction {
  enum class Verb { Unknown, Select, SelectFail, Pick, Cancel, Hang };
  Verb verb = Verb::Unknown;
  std::string file;                // Select, SelectFail
  std::optional<StubPoint> point;  // the click of a selection; the point picked
  int ms = 0;                      // Hang
};
UserAction ParseUserAction(std::string_view text);

// The edition of the CAD application the stand-in plays: the language of
// its prompts and messages. Values between "<" and ">" and the "X = " of a
// point read the same in both.
enum class StubLanguage { Japanese, English };

class CadSession {
 public:
  explicit CadSession(StubLanguage language = StubLanguage::Japanese);
  StubLanguage Language() const { return language_; }
  // The prompt while it waits for a command: "コマンド: " or "Command: ".
  const char* IdlePrompt() const;

  // Text taken as typed input (UTF-8): U+0003 cancels, a blank or a
  // carriage return ends an answer (a file name only at a carriage return).
  void Type(std::string_view text);

  // The command-line edit and the history edit.
  const std::string& CommandLine() const { return prompt_; }
  const std::string& History() const { return history_; }
  // The history as its edit shows it: each line ended by CR LF.
  std::string HistoryCrlf() const;
  bool Idle() const { return state_ == State::Idle; }

  // The user, in the CAD application: ends an object selection (picking
  // objects by clicking moves LASTPOINT to the click), picks a point at a
  // point prompt, or presses Esc.
  void UserSelects(const CadScenario& selection, const StubPoint* click);
  void UserPicksPoint(StubPoint p);
  void UserCancels();
  // A selection, a pick or a cancel from a parsed action; the selection's
  // DXF is read with ReadFile. Hang and Unknown do nothing here.
  void UserDoes(const UserAction& action);

  // LASTPOINT as a world point.
  StubPoint LastPoint() const { return lastPoint_; }
  // The current user coordinate system; the world's unless set.
  void SetUcs(const StubUcs& ucs) { ucs_ = ucs; }
  const StubUcs& Ucs() const { return ucs_; }
  int FileDia() const { return fileDia_; }

  // Every text received, as received; every file written; every insert.
  struct Insert {
    std::string path;
    std::string scale;
    std::string rotation;
    StubPoint at;
  };
  const std::vector<std::string>& Received() const { return received_; }
  const std::vector<std::string>& Written() const { return written_; }
  const std::vector<Insert>& Inserts() const { return inserts_; }

  // Where DXFOUT writes: by default the file at the path; a test or the
  // stand-in program can replace it. Returns false when the file could not
  // be written.
  std::function<bool(const std::string& path, const std::string& bytes)> WriteFile;
  // Where a selection's DXF comes from: by default the file at the path
  // (empty when it cannot be read).
  std::function<std::string(const std::string& path)> ReadFile;

 private:
  enum class State {
    Idle,
    LastPointValue,
    SetvarName,
    SetvarValue,
    Selecting,
    FileDiaValue,
    DxfoutName,
    DxfoutOptions,
    DxfoutObjects,
    DxfoutVersion,
    IdPoint,
    InsertName,
    InsertOptions,
    InsertScale,
    InsertRotation,
  };

  void Char(char32_t c, std::string_view utf8);
  void Answer(const std::string& token);
  void Command(const std::string& name);
  void ToIdle();
  void Ask(State s, std::string prompt);
  void Echo(const std::string& text);
  // A world point as the CAD application prints it: in the current UCS.
  std::string PointText(StubPoint p) const;
  // A point typed in the current UCS, as a world point.
  bool ParseTypedPoint(std::string_view token, StubPoint& world) const;
  // "X = …     Y = …     Z = …" of ID, in the current UCS.
  std::string IdText(StubPoint p) const;
  // "Enter new value for NAME <VALUE>: " and its Japanese form.
  std::string NewValuePrompt(const char* name, const std::string& value) const;
  void WriteExport();

  StubLanguage language_;
  State state_ = State::Idle;
  std::string prompt_;
  std::string history_;
  std::string token_;
  StubPoint lastPoint_{0, 0, 0};  // world
  StubUcs ucs_;
  int fileDia_ = 1;
  std::string setvarName_;
  CadScenario previous_;     // the previous selection set
  bool hasPrevious_ = false;
  bool dxfoutObjects_ = false;
  std::string dxfoutPath_;
  std::string dxfoutVersion_ = "2013";
  Insert pendingInsert_;
  std::vector<std::string> received_;
  std::vector<std::string> written_;
  std::vector<Insert> inserts_;
};

// A readable form of a received text for logs: control characters as \xNN
// escapes (\r for a carriage return, \x03 for a cancel).
std::string EscapeReceived(std::string_view text);
// The received text back from its readable form: UnescapeReceived(
// EscapeReceived(t)) == t for every t.
std::string UnescapeReceived(std::string_view escaped);

}  // namespace kavex
