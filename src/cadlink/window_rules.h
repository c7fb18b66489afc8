// How the CAD application's windows are told apart from all others, and
// the command record it is sent. Pure functions over captions and class
// names, so the Windows link and the tests share them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kavex {

// Captions and class names are read up to this many characters.
inline constexpr std::size_t kMaxWindowText = 255;

// The CAD main window: caption starts with "DWG TrueView ", "AutoCAD " or
// "Autodesk " (case-sensitive), and the class is an "Afx:" class with ":8:"
// in it, or starts with "AfxMDIFrame".
bool IsAcadMainWindow(std::u16string_view caption, std::u16string_view className);

// The editions of the CAD application this program reads: the words its
// text window's caption holds after the product name, and the exact prompt
// of its command line while it waits for a command. Another language is one
// more row. The rest of what is read (a variable's value between "<" and
// ">", or after its name and "=" in the history) reads the same in every
// edition.
struct AcadEdition {
  std::u16string_view textWindowWord;
  std::string_view idlePrompt;  // UTF-8
};
inline constexpr AcadEdition kEditions[] = {
    {u"テキスト ウィンドウ", "コマンド: "},  // Japanese
    {u"Text Window", "Command: "},            // English
};

// Whether the caption holds the text window's word of any edition
// (case-sensitive, anywhere in the caption).
bool IsTextWindowCaption(std::u16string_view caption);

// Whether the command line shows exactly the idle prompt of any edition,
// trailing blank included. Editions are not matched against the caption:
// a text window of one edition with the prompt of another is idle all the
// same.
bool IsIdlePrompt(std::string_view commandLine);

// The CAD text window (the process is checked separately): a caption with
// one of the same prefixes that holds the word of an edition (the Japanese
// "テキスト ウィンドウ", the English "Text Window"), and an "Afx:" class with
// ":b:" in it.
bool IsAcadTextWindow(std::u16string_view caption, std::u16string_view className);

// The command text as it travels: UTF-16 with its NUL in a buffer of 512
// units, and the byte count of the copy-data record.
struct AcadCommandRecord {
  static constexpr std::uintptr_t kDwData = 1;
  std::array<char16_t, 512> buffer{};
  std::uint32_t cbData = 0;
};

// Fills `record` with `text`; false (record untouched) when the text has more
// than 511 UTF-16 units and does not fit.
bool MakeAcadCommandRecord(std::u16string_view text, AcadCommandRecord& record);

}  // namespace kavex
