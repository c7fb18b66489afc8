#include "tools/cadstub/cad_session.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "common/file_bytes.h"
#include "common/utf8_path.h"

namespace kavex {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool ParseNumber(std::string_view s, double& v) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// "x,y" or "x,y,z".
bool ParsePoint(std::string_view s, StubPoint& p) {
  double v[3] = {0, 0, 0};
  int n = 0;
  while (n < 3) {
    const std::size_t comma = s.find(',');
    if (!ParseNumber(s.substr(0, comma), v[n++])) return false;
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
    if (n == 3) return false;
  }
  if (n < 2) return false;
  p = StubPoint{v[0], v[1], v[2]};
  return true;
}

// Exactly "x,y,z".
bool ParsePoint3(std::string_view s, StubPoint& p) {
  std::size_t commas = 0;
  for (const char c : s) commas += c == ',';
  return commas == 2 && ParsePoint(s, p);
}

StubPoint Plus(StubPoint a, StubPoint b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
StubPoint Times(StubPoint a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double DotOf(StubPoint a, StubPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
StubPoint CrossOf(StubPoint a, StubPoint b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Four decimals with a point, as the CAD application shows lengths in every
// locale (whatever the C runtime's locale of the process is).
std::string Fixed4(double v) {
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
  return std::string(buf, res.ptr);
}

// A drawing without entities, as DXFOUT writes one for an empty selection.
constexpr const char* kEmptyDrawing =
    "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// What the stand-in shows, in the language of each edition.
struct StubTexts {
  const char* idle;
  // "NAME の新しい値を入力 <" and "Enter new value for NAME <": what comes
  // before the variable's name and after it.
  const char* newValueBefore;
  const char* newValueAfter;
  const char* variableName;
  const char* readOnly;  // after ACADVER's value
  const char* unknownVariable;
  const char* selectObjects;
  const char* found;
  const char* noneFound;
  const char* fileName;
  const char* dxfoutOptions;
  const char* dxfoutVersion;
  const char* cannotWrite;
  const char* specifyPoint;
  const char* blockName;
  const char* insertOptions;
  const char* scale;
  const char* rotation;
  const char* unknownCommandBefore;
  const char* unknownCommandAfter;
  const char* cancelled;
};

constexpr StubTexts kJapanese{
    .idle = "コマンド: ",
    .newValueBefore = "",
    .newValueAfter = " の新しい値を入力 <",
    .variableName = "変数名を入力 または [?]: ",
    .readOnly = "(読み込み専用)",
    .unknownVariable = "変数名が見つかりません。",
    .selectObjects = "オブジェクトを選択: ",
    .found = "見つかったオブジェクト",
    .noneFound = "0 個を検出",
    .fileName = "ファイル名を入力 <Drawing1.dxf>: ",
    .dxfoutOptions = "[オブジェクト(O)/バージョン(V)/バイナリ(B)] 精度の小数点以下の桁数を入力 (0 から 16) <16>: ",
    .dxfoutVersion = "バージョンを入力 [2013/2010/2007/2004/2000/R12] <2013>: ",
    .cannotWrite = "ファイルに書き込めません。",
    .specifyPoint = "点を指定: ",
    .blockName = "ブロック名を入力 または [?]: ",
    .insertOptions = "挿入位置を指定 または [基点(B)/尺度(S)/X/Y/Z/回転(R)]: ",
    .scale = "XYZ 軸の尺度を指定 <1>: ",
    .rotation = "回転角度を指定 <0>: ",
    .unknownCommandBefore = "不明なコマンド \"",
    .unknownCommandAfter = "\"。 F1 キーを押すとヘルプを表示します。",
    .cancelled = "*キャンセル*",
};

constexpr StubTexts kEnglish{
    .idle = "Command: ",
    .newValueBefore = "Enter new value for ",
    .newValueAfter = " <",
    .variableName = "Enter variable name or [?]: ",
    .readOnly = "(read only)",
    .unknownVariable = "Unknown variable name.",
    .selectObjects = "Select objects: ",
    .found = "1 found",
    .noneFound = "0 found",
    .fileName = "Enter file name <Drawing1.dxf>: ",
    .dxfoutOptions = "Enter decimal places of accuracy (0 to 16) or [Objects/Version/Binary] <16>: ",
    .dxfoutVersion = "Enter version to write [2013/2010/2007/2004/2000/R12] <2013>: ",
    .cannotWrite = "Cannot write to the file.",
    .specifyPoint = "Specify point: ",
    .blockName = "Enter block name or [?]: ",
    .insertOptions = "Specify insertion point or [Basepoint/Scale/X/Y/Z/Rotate]: ",
    .scale = "Specify scale factor for XYZ axes <1>: ",
    .rotation = "Specify rotation angle <0>: ",
    .unknownCommandBefore = "Unknown command \"",
    .unknownCommandAfter = "\".  Press F1 for help.",
    .cancelled = "*Cancel*",
};

const StubTexts& TextsOf(StubLanguage language) {
  return language == StubLanguage::English ? kEnglish : kJapanese;
}

}  // namespace

std::string EscapeReceived(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

std::string UnescapeReceived(std::string_view escaped) {
  std::string out;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    unsigned byte = 0;
    if (escaped[i] != '\\' || i + 1 >= escaped.size()) {
      out += escaped[i];
    } else if (escaped[i + 1] == 'r') {
      out += '\r', ++i;
    } else if (escaped[i + 1] == 'x' && i + 3 < escaped.size() &&
               std::from_chars(escaped.data() + i + 2, escaped.data() + i + 4, byte, 16).ptr ==
                   escaped.data() + i + 4) {
      out += static_cast<char>(byte), i += 3;
    } else {
      out += escaped[i + 1], ++i;
    }
  }
  return out;
}

UserAction ParseUserAction(std::string_view text) {
  UserAction a;
  const std::size_t sp = text.find(' ');
  const std::string_view verb = text.substr(0, sp);
  const std::string_view rest = sp == std::string_view::npos ? "" : text.substr(sp + 1);
  if (verb == "select" || verb == "select-fail") {
    a.verb = verb == "select" ? UserAction::Verb::Select : UserAction::Verb::SelectFail;
    a.file = std::string(rest);
    const std::size_t last = rest.rfind(' ');
    StubPoint click;
    if (last != std::string_view::npos && ParsePoint3(rest.substr(last + 1), click)) {
      a.file = std::string(rest.substr(0, last));
      a.point = click;
    }
  } else if (verb == "pick") {
    StubPoint p;
    a.verb = UserAction::Verb::Pick;
    if (ParsePoint3(rest, p)) a.point = p;
  } else if (verb == "cancel") {
    a.verb = UserAction::Verb::Cancel;
  } else if (verb == "hang") {
    a.verb = UserAction::Verb::Hang;
    a.ms = std::atoi(std::string(rest).c_str());
  }
  return a;
}

StubUcs StubUcs::Turned(StubPoint origin, double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180;
  return StubUcs{origin, {std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}};
}

StubPoint StubUcs::FromWorld(StubPoint p) const {
  const StubPoint d = Plus(p, Times(origin, -1));
  return {DotOf(d, xdir), DotOf(d, ydir), DotOf(d, CrossOf(xdir, ydir))};
}

StubPoint StubUcs::ToWorld(StubPoint p) const {
  return Plus(origin, Plus(Times(xdir, p.x), Plus(Times(ydir, p.y), Times(CrossOf(xdir, ydir), p.z))));
}

CadSession::CadSession(StubLanguage language) : language_(language) {
  prompt_ = IdlePrompt();
  WriteFile = [](const std::string& path, const std::string& bytes) {
    return WriteFileBytes(PathFromUtf8(path), bytes);
  };
  ReadFile = [](const std::string& path) {
    return ReadFileBytes(PathFromUtf8(path)).value_or(std::string());
  };
}

std::string CadSession::HistoryCrlf() const {
  std::string crlf;
  crlf.reserve(history_.size() + history_.size() / 16);
  for (const char c : history_) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

void CadSession::UserDoes(const UserAction& action) {
  switch (action.verb) {
    case UserAction::Verb::Select:
    case UserAction::Verb::SelectFail: {
      CadScenario scenario;
      scenario.exportFails = action.verb == UserAction::Verb::SelectFail;
      if (!action.file.empty() && action.file != "-") scenario.selectionDxf = ReadFile(action.file);
      UserSelects(scenario, action.point ? &*action.point : nullptr);
      return;
    }
    case UserAction::Verb::Pick:
      if (action.point) UserPicksPoint(*action.point);
      return;
    case UserAction::Verb::Cancel:
      UserCancels();
      return;
    case UserAction::Verb::Hang:
    case UserAction::Verb::Unknown:
      return;
  }
}

void CadSession::Type(std::string_view text) {
  received_.emplace_back(text);
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
    const std::string_view ch = text.substr(i, len);
    Char(b < 0x80 ? b : 0x80, ch);
    i += len;
  }
}

void CadSession::Char(char32_t c, std::string_view utf8) {
  if (c == 0x03) {
    UserCancels();
    return;
  }
  const bool fileName = state_ == State::DxfoutName || state_ == State::InsertName;
  if (c == '\r' || c == '\n' || (c == ' ' && !fileName)) {
    const std::string token = token_;
    token_.clear();
    Answer(token);
    return;
  }
  token_ += utf8;
}

void CadSession::Ask(State s, std::string prompt) {
  state_ = s;
  prompt_ = std::move(prompt);
}

const char* CadSession::IdlePrompt() const { return TextsOf(language_).idle; }

void CadSession::ToIdle() { Ask(State::Idle, IdlePrompt()); }

void CadSession::Echo(const std::string& text) { history_ += text + "\n"; }

std::string CadSession::NewValuePrompt(const char* name, const std::string& value) const {
  const StubTexts& t = TextsOf(language_);
  return t.newValueBefore + std::string(name) + t.newValueAfter + value + ">: ";
}

std::string CadSession::PointText(StubPoint p) const {
  const StubPoint u = ucs_.FromWorld(p);
  return Fixed4(u.x) + "," + Fixed4(u.y) + "," + Fixed4(u.z);
}

bool CadSession::ParseTypedPoint(std::string_view token, StubPoint& world) const {
  StubPoint u;
  if (token.empty() || !ParsePoint(token, u)) return false;
  world = ucs_.ToWorld(u);
  return true;
}

std::string CadSession::IdText(StubPoint p) const {
  const StubPoint u = ucs_.FromWorld(p);
  return "X = " + Fixed4(u.x) + "     Y = " + Fixed4(u.y) + "     Z = " + Fixed4(u.z);
}

void CadSession::UserCancels() {
  if (state_ != State::Idle || !token_.empty()) Echo(prompt_ + token_ + TextsOf(language_).cancelled);
  token_.clear();
  ToIdle();
}

void CadSession::Answer(const std::string& token) {
  const StubTexts& t = TextsOf(language_);
  if (state_ != State::Idle) Echo(prompt_ + token);
  switch (state_) {
    case State::Idle:
      if (!token.empty()) {
        Echo(std::string(IdlePrompt()) + token);
        Command(Upper(token));
      }
      return;
    case State::LastPointValue:
    case State::IdPoint: {
      StubPoint p;
      if (ParseTypedPoint(token, p)) lastPoint_ = p;
      if (state_ == State::IdPoint) Echo(IdText(lastPoint_));
      ToIdle();
      return;
    }
    case State::SetvarName: {
      setvarName_ = Upper(token);
      if (setvarName_ == "LASTPOINT") {
        Ask(State::SetvarValue, NewValuePrompt("LASTPOINT", PointText(lastPoint_)));
      } else if (setvarName_ == "FILEDIA") {
        Ask(State::SetvarValue, NewValuePrompt("FILEDIA", std::to_string(fileDia_)));
      } else if (setvarName_ == "ACADVER") {
        Echo(std::string("ACADVER = \"20.1s (LMS Tech)\" ") + t.readOnly);
        ToIdle();
      } else if (setvarName_ == "UCSORG" || setvarName_ == "UCSXDIR" || setvarName_ == "UCSYDIR") {
        // World values, read only.
        const StubPoint v = setvarName_ == "UCSORG"    ? ucs_.origin
                            : setvarName_ == "UCSXDIR" ? ucs_.xdir
                                                       : ucs_.ydir;
        Echo(setvarName_ + " = " + Fixed4(v.x) + "," + Fixed4(v.y) + "," + Fixed4(v.z) + " " +
             t.readOnly);
        ToIdle();
      } else {
        Echo(t.unknownVariable);
        ToIdle();
      }
      return;
    }
    case State::SetvarValue: {
      StubPoint p;
      double v = 0;
      if (setvarName_ == "LASTPOINT" && ParseTypedPoint(token, p)) lastPoint_ = p;
      if (setvarName_ == "FILEDIA" && ParseNumber(token, v)) fileDia_ = v != 0 ? 1 : 0;
      ToIdle();
      return;
    }
    case State::Selecting:
      // Enter ends the selection; the objects were picked in the drawing.
      if (token.empty()) {
        hasPrevious_ = true;
        previous_ = CadScenario{};
        ToIdle();
      }
      return;
    case State::FileDiaValue: {
      double v = 0;
      if (ParseNumber(token, v)) fileDia_ = v != 0 ? 1 : 0;
      ToIdle();
      return;
    }
    case State::DxfoutName:
      dxfoutPath_ = token;
      dxfoutObjects_ = false;
      dxfoutVersion_ = "2013";
      Ask(State::DxfoutOptions, t.dxfoutOptions);
      return;
    case State::DxfoutOptions: {
      const std::string option = Upper(token);
      if (option == "O") {
        Ask(State::DxfoutObjects, t.selectObjects);
      } else if (option == "V") {
        Ask(State::DxfoutVersion, t.dxfoutVersion);
      } else {
        WriteExport();
        ToIdle();
      }
      return;
    }
    case State::DxfoutObjects:
      if (Upper(token) == "P") {
        dxfoutObjects_ = true;
        Echo(hasPrevious_ && !previous_.selectionDxf.empty() ? t.found : t.noneFound);
      } else if (token.empty()) {
        Ask(State::DxfoutOptions, t.dxfoutOptions);
      }
      return;
    case State::DxfoutVersion:
      dxfoutVersion_ = token;
      Ask(State::DxfoutOptions, t.dxfoutOptions);
      return;
    case State::InsertName:
      pendingInsert_ = Insert{token, "1", "0", {}};
      Ask(State::InsertOptions, t.insertOptions);
      return;
    case State::InsertOptions: {
      const std::string option = Upper(token);
      StubPoint p;
      if (option == "S") {
        Ask(State::InsertScale, t.scale);
      } else if (option == "R") {
        Ask(State::InsertRotation, t.rotation);
      } else if (ParseTypedPoint(token, p)) {
        UserPicksPoint(p);
      }
      return;
    }
    case State::InsertScale:
      if (!token.empty()) pendingInsert_.scale = token;
      Ask(State::InsertOptions, t.insertOptions);
      return;
    case State::InsertRotation:
      if (!token.empty()) pendingInsert_.rotation = token;
      Ask(State::InsertOptions, t.insertOptions);
      return;
  }
}

void CadSession::Command(const std::string& name) {
  const StubTexts& t = TextsOf(language_);
  std::string n = name;
  if (!n.empty() && (n.front() == '\'' || n.front() == '_')) n.erase(0, 1);
  if (n == "LASTPOINT") {
    Ask(State::LastPointValue, NewValuePrompt("LASTPOINT", PointText(lastPoint_)));
  } else if (n == "SETVAR") {
    Ask(State::SetvarName, t.variableName);
  } else if (n == "SELECT") {
    Ask(State::Selecting, t.selectObjects);
  } else if (n == "FILEDIA") {
    Ask(State::FileDiaValue, NewValuePrompt("FILEDIA", std::to_string(fileDia_)));
  } else if (n == "DXFOUT") {
    Ask(State::DxfoutName, t.fileName);
  } else if (n == "ID") {
    Ask(State::IdPoint, t.specifyPoint);
  } else if (n == "-INSERT") {
    Ask(State::InsertName, t.blockName);
  } else {
    Echo(t.unknownCommandBefore + name + t.unknownCommandAfter);
    ToIdle();
  }
}

void CadSession::WriteExport() {
  const CadScenario selection = dxfoutObjects_ && hasPrevious_ ? previous_ : CadScenario{};
  if (selection.exportFails || dxfoutPath_.empty()) {
    Echo(TextsOf(language_).cannotWrite);
    return;
  }
  const std::string bytes =
      selection.selectionDxf.empty() ? std::string(kEmptyDrawing) : selection.selectionDxf;
  if (WriteFile(dxfoutPath_, bytes)) written_.push_back(dxfoutPath_);
}

void CadSession::UserSelects(const CadScenario& selection, const StubPoint* click) {
  if (state_ != State::Selecting) return;
  previous_ = selection;
  hasPrevious_ = true;
  if (click) lastPoint_ = *click;
  const StubTexts& t = TextsOf(language_);
  Echo(prompt_ + (selection.selectionDxf.empty() ? t.noneFound : t.found));
  token_.clear();
  ToIdle();
}

void CadSession::UserPicksPoint(StubPoint p) {
  if (state_ == State::IdPoint) {
    lastPoint_ = p;
    Echo(prompt_ + PointText(p));
    Echo(IdText(p));
    ToIdle();
  } else if (state_ == State::InsertOptions) {
    lastPoint_ = p;
    pendingInsert_.at = p;
    inserts_.push_back(pendingInsert_);
    Echo(prompt_ + PointText(p));
    ToIdle();
  }
}

}  // namespace kavex
