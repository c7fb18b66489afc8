#include "cadlink/acad_var.h"

#include "cadlink/cad_link.h"
#include "common/ascii_text.h"
#include "common/number_text.h"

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

std::string_view TrimText(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return text.substr(b, e - b);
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

bool ParseAcadPoint(std::string_view text, TAcadPoint& point, char decimalSeparator) {
  point = TAcadPoint{};
  if (!text.empty() && text.front() == '"') {
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view{};
  }
  const std::size_t c1 = text.find(',');
  if (c1 == std::string_view::npos || c1 == 0) return false;
  const auto x = TextToFloat(text.substr(0, c1), decimalSeparator);
  if (!x) return false;
  point.x = *x;
  std::string_view rest = text.substr(c1 + 1);

  const std::size_t c2 = rest.find(',');
  if (c2 != std::string_view::npos && c2 > 0) {
    const auto y = TextToFloat(rest.substr(0, c2), decimalSeparator);
    if (!y) return false;
    point.y = *y;
    const auto z = TextToFloat(rest.substr(c2 + 1), decimalSeparator);
    if (!z) return false;
    point.z = *z;
    return true;
  }
  const auto y = TextToFloat(rest, decimalSeparator);
  if (!y) return false;
  point.y = *y;
  return true;
}

}  // namespace kavex
