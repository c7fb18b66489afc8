// What a test needs to know of cadstub.exe: the windows it shows, how it
// takes the user's part, and the lines of its log.
#pragma once

namespace kavex {

// The windows, as the CAD application's own look to KAVEX.
inline constexpr const wchar_t* kStubMainClass = L"Afx:00400000:8:00010003:00000000:00000000";
inline constexpr const wchar_t* kStubTextClass = L"Afx:00400000:b:00010003:00000000:00000000";
inline constexpr const wchar_t* kStubTextCaption = L"AutoCAD テキスト ウィンドウ - Drawing1.dwg";
// The text window of the English edition (--english).
inline constexpr const wchar_t* kStubEnglishTextCaption = L"AutoCAD Text Window - Drawing1.dwg";

// WM_COPYDATA dwData of the texts it takes: typed input (what KAVEX sends)
// and the user's part (a UserAction text, what a test plays).
inline constexpr unsigned long kStubTypedInput = 1;
inline constexpr unsigned long kStubUserAction = 2;

// Its log: "ready" once its windows are up, then one line per event, each
// beginning with what it is.
inline constexpr const char* kStubLogReady = "ready";
inline constexpr const char* kStubLogReceived = "recv ";   // a text, escaped
inline constexpr const char* kStubLogWrote = "wrote ";     // a file it wrote
inline constexpr const char* kStubLogInsert = "insert ";   // a block inserted
inline constexpr const char* kStubLogUser = "user ";       // the user's part played

}  // namespace kavex
