#include "cadlink/acad_var.h"

#include "cadlink/cad_link.h"
#include "common/ascii_text.h"

namespace kavex {
namespace {

constexpr char kCancel = '\x03';

// The text strictly between the last `open` and the last `close`, trimmed,
// when the close comes after the open; else empty.
std::string Between(std::string_view text, char open, char close) {
  const std::size_t o = text.rfind(open);
  const std::size_t c = text.rfind(close);
  if (o == std::string_view::npos || c == std::string_view::npos || c <= o) return {};
  return std::string(TrimText(text.substr(o + 1, c - o - 1)));
}

}  // namespace

std::string ReadAcadCommandLine(CadLink& link, Clock& clock) {
  clock.Wait(100);
  return link.CommandLineText();
}

std::string ReadAcadHistory(CadLink& link, Clock& clock) {
  clock.Wait(100);
  return link.HistoryText();
}

std::string TextAfterLast(std::string_view sub, std::string_view text) {
  if (sub.empty() || text.find(sub) == std::string_view::npos) return {};
  std::string_view rest = text;
  for (std::size_t at; !rest.empty() && (at = rest.find(sub)) != std::string_view::npos;) {
    rest = rest.substr(at + sub.size());
  }
  return std::string(TrimText(rest));
}

std::string GetAcadVar(CadLink& link, Clock& clock, std::string_view name) {
  if (!link.AcadWindowAlive()) return {};
  if (SameIgnoringAsciiCase(name, "ACADVER") || SameIgnoringAsciiCase(name, "LAYERPMODE")) {
    link.SendAcadCommand(std::string(name) + "\r");
  } else {
    link.SendAcadCommand("'SETVAR " + std::string(name) + "\r");
  }
  clock.Wait(100);
  std::string result = Between(ReadAcadCommandLine(link, clock), '<', '>');
  link.SendAcadCommand(std::string(1, kCancel));
  if (result.empty()) {
    const std::string line = TextAfterLast(name, ReadAcadHistory(link, clock));
    result = Between(line, '=', '(');
  }
  return result;
}

}  // namespace kavex
