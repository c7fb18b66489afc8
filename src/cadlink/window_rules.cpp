#include "cadlink/window_rules.h"

#include <algorithm>

namespace kavex {
namespace {

constexpr std::u16string_view kPrefixes[] = {u"DWG TrueView ", u"AutoCAD ", u"Autodesk "};

bool HasCadPrefix(std::u16string_view caption) {
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                     [&](std::u16string_view p) { return caption.starts_with(p); });
}

std::u16string_view Cut(std::u16string_view s) { return s.substr(0, kMaxWindowText); }

}  // namespace

bool IsAcadMainWindow(std::u16string_view caption, std::u16string_view className) {
  caption = Cut(caption);
  className = Cut(className);
  if (!HasCadPrefix(caption)) return false;
  return (className.starts_with(u"Afx:") && className.find(u":8:") != std::u16string_view::npos) ||
         className.starts_with(u"AfxMDIFrame");
}

bool IsTextWindowCaption(std::u16string_view caption) {
  caption = Cut(caption);
  return std::any_of(std::begin(kEditions), std::end(kEditions), [&](const AcadEdition& e) {
    return caption.find(e.textWindowWord) != std::u16string_view::npos;
  });
}

bool IsIdlePrompt(std::string_view commandLine) {
  return std::any_of(std::begin(kEditions), std::end(kEditions),
                     [&](const AcadEdition& e) { return commandLine == e.idlePrompt; });
}

bool IsAcadTextWindow(std::u16string_view caption, std::u16string_view className) {
  caption = Cut(caption);
  className = Cut(className);
  return HasCadPrefix(caption) && className.starts_with(u"Afx:") &&
         className.find(u":b:") != std::u16string_view::npos && IsTextWindowCaption(caption);
}

bool MakeAcadCommandRecord(std::u16string_view text, AcadCommandRecord& record) {
  if (text.size() > record.buffer.size() - 1) return false;
  std::copy(text.begin(), text.end(), record.buffer.begin());
  record.buffer[text.size()] = u'\0';
  record.cbData = static_cast<std::uint32_t>((text.size() + 1) * 2);
  return true;
}

}  // namespace kavex
