#include "win32/picture_output.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/utf16.h"
#include "common/utf8_path.h"
#include "ui/value_ranges.h"
#include "win32/platform.h"
#include "win32/scoped_gdi.h"

namespace kavex {
namespace {

// --- The dialog's own controls, below the system's ---

constexpr int kPaperBox = 1101;
constexpr int kWidthEdit = 1102;
constexpr int kTitleEdit = 1103;
constexpr int kBlackBox = 1104;

// A dialog template built in memory: DLGTEMPLATE and its items, each on a
// DWORD boundary, texts in UTF-16.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, short cx, short cy, const wchar_t* font, WORD points) {
    DLGTEMPLATE t{};
    t.style = style;
    t.cx = cx;
    t.cy = cy;
    Put(&t, sizeof t);
    Word(0);  // no menu
    Word(0);  // the default class
    Word(0);  // no caption
    Word(points);
    Text(font);
  }
  // An item of a predefined class (0x80 button, 0x81 edit, 0x82 static,
  // 0x85 combo box).
  void Item(WORD cls, DWORD style, short x, short y, short cx, short cy, int id, const wchar_t* text) {
    Align();
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = static_cast<WORD>(id);
    Put(&item, sizeof item);
    Word(0xFFFF);
    Word(cls);
    Text(text);
    Word(0);  // no creation data
    auto* head = reinterpret_cast<DLGTEMPLATE*>(bytes_.data());
    ++head->cdit;
  }
  // In fixed global memory: the handle is the template's address, as the
  // dialog takes it.
  HGLOBAL Global() const {
    const HGLOBAL g = GlobalAlloc(GMEM_FIXED, bytes_.size());
    if (g != nullptr) std::memcpy(g, bytes_.data(), bytes_.size());
    return g;
  }

 private:
  void Put(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  void Word(WORD w) { Put(&w, sizeof w); }
  void Text(const wchar_t* s) { Put(s, (std::wcslen(s) + 1) * sizeof(wchar_t)); }
  void Align() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<unsigned char> bytes_;
};

struct DialogState {
  PictureSaveOptions options;
  char decimalSeparator = '.';
};

// The file's kind: from the name's extension, else the type chosen.
PictureFormat FormatOf(const std::wstring& file, DWORD filterIndex) {
  std::wstring ext = std::filesystem::path(file).extension().wstring();
  for (wchar_t& c : ext) c = static_cast<wchar_t>(towlower(c));
  if (ext == L".svg") return PictureFormat::Svg;
  if (ext == L".pdf") return PictureFormat::Pdf;
  if (ext == L".png") return PictureFormat::Png;
  return filterIndex == 2 ? PictureFormat::Svg : filterIndex == 3 ? PictureFormat::Pdf : PictureFormat::Png;
}

std::wstring ItemText(HWND dlg, int id) {
  const HWND item = GetDlgItem(dlg, id);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
  return text;
}

UINT_PTR CALLBACK SaveHook(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lp);
    auto* state = reinterpret_cast<DialogState*>(ofn->lCustData);
    SetWindowLongPtrW(dlg, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    const HWND paper = GetDlgItem(dlg, kPaperBox);
    SendMessageW(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"A4 横"));
    SendMessageW(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"A3 横"));
    SendMessageW(paper, CB_SETCURSEL, state->options.paper == Paper::A3 ? 1 : 0, 0);
    SetDlgItemTextW(dlg, kWidthEdit, std::to_wstring(state->options.pngWidth).c_str());
    SetDlgItemTextW(dlg, kTitleEdit, WideFromUtf8(state->options.title).c_str());
    CheckDlgButton(dlg, kBlackBox, state->options.black ? BST_CHECKED : BST_UNCHECKED);
    return 0;
  }
  if (msg != WM_NOTIFY) return 0;
  const auto* note = reinterpret_cast<const OFNOTIFYW*>(lp);
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dlg, GWLP_USERDATA));
  if (state == nullptr) return 0;
  if (note->hdr.code == CDN_TYPECHANGE) {
    // The width is the PNG's alone.
    EnableWindow(GetDlgItem(dlg, kWidthEdit), note->lpOFN->nFilterIndex == 1);
    return 0;
  }
  if (note->hdr.code != CDN_FILEOK) return 0;
  PictureSaveOptions& o = state->options;
  o.format = FormatOf(note->lpOFN->lpstrFile, note->lpOFN->nFilterIndex);
  o.paper = SendDlgItemMessageW(dlg, kPaperBox, CB_GETCURSEL, 0, 0) == 1 ? Paper::A3 : Paper::A4;
  o.title = Utf8FromWide(ItemText(dlg, kTitleEdit));
  o.black = IsDlgButtonChecked(dlg, kBlackBox) == BST_CHECKED;
  if (o.format == PictureFormat::Png) {
    const Checked<int> width = CheckPngWidth(Utf8FromWide(ItemText(dlg, kWidthEdit)), state->decimalSeparator);
    if (!width) {
      // Refused: said, and the dialog stays for the user to mend it.
      ShowMessageBox(GetParent(dlg), width.refusal, "KAVEX", MB_OK | MB_ICONWARNING);
      SetFocus(GetDlgItem(dlg, kWidthEdit));
      SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 1);
      return 1;
    }
    o.pngWidth = *width.value;
  }
  return 0;
}

}  // namespace

std::optional<PictureSaveChoice> AskPictureFile(HWND owner, const std::filesystem::path& folder,
                                                const PictureSaveOptions& preset,
                                                char decimalSeparator) {
  constexpr DWORD kEdit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  DialogTemplate t(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL | DS_SETFONT,
                   300, 52, L"MS Shell Dlg", 9);
  t.Item(0x82, SS_LEFT, 8, 4, 40, 10, -1, L"用紙:");
  t.Item(0x85, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 52, 2, 70, 60, kPaperBox, L"");
  t.Item(0x82, SS_LEFT, 132, 4, 50, 10, -1, L"PNG の幅:");
  t.Item(0x81, kEdit, 184, 2, 44, 12, kWidthEdit, L"");
  t.Item(0x82, SS_LEFT, 232, 4, 40, 10, -1, L"ピクセル");
  t.Item(0x82, SS_LEFT, 8, 20, 40, 10, -1, L"タイトル:");
  t.Item(0x81, kEdit, 52, 18, 240, 12, kTitleEdit, L"");
  t.Item(0x80, BS_AUTOCHECKBOX | WS_TABSTOP, 52, 34, 240, 12, kBlackBox,
         L"黒地（プレビューと同じ色）");
  const HGLOBAL templ = t.Global();
  if (templ == nullptr) return std::nullopt;

  DialogState state{preset, decimalSeparator};
  static const wchar_t kFilter[] =
      L"PNG 画像 (*.png)\0*.png\0SVG 図形 (*.svg)\0*.svg\0PDF (*.pdf)\0*.pdf\0";
  const wchar_t* ext = preset.format == PictureFormat::Svg ? L"svg" : preset.format == PictureFormat::Pdf ? L"pdf" : L"png";
  std::wstring file(32768, L'\0');
  const std::wstring name = std::wstring(L"kavex.") + ext;
  std::copy(name.begin(), name.end(), file.begin());
  const std::wstring dir = folder.wstring();
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.hInstance = reinterpret_cast<HINSTANCE>(templ);
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = preset.format == PictureFormat::Svg ? 2 : preset.format == PictureFormat::Pdf ? 3 : 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
  ofn.lpstrTitle = L"画像として保存";
  ofn.lpstrDefExt = ext;
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE | OFN_OVERWRITEPROMPT |
              OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  ofn.lpfnHook = SaveHook;
  ofn.lCustData = reinterpret_cast<LPARAM>(&state);
  const BOOL ok = GetSaveFileNameW(&ofn);
  GlobalFree(templ);
  if (!ok) return std::nullopt;
  file.resize(std::wcslen(file.c_str()));
  PictureSaveChoice choice{std::filesystem::path(file), state.options};
  // The kind the file is written as has its extension.
  choice.options.format = FormatOf(file, ofn.nFilterIndex);
  const wchar_t* want = choice.options.format == PictureFormat::Svg   ? L".svg"
                        : choice.options.format == PictureFormat::Pdf ? L".pdf"
                                                                      : L".png";
  std::wstring have = choice.path.extension().wstring();
  for (wchar_t& c : have) c = static_cast<wchar_t>(towlower(c));
  if (have != want) choice.path += want;
  return choice;
}

HENHMETAFILE PageMetafile(const PagePicture& page, const PageLayout& layout) {
  const HDC screen = GetDC(nullptr);
  // The frame in hundredths of a millimetre, the page's size.
  const LONG w = std::lround(layout.page.width * 100);
  const LONG h = std::lround(layout.page.height * 100);
  const RECT frame{0, 0, w, h};
  const HDC dc = CreateEnhMetaFileW(screen, nullptr, &frame, L"KAVEX\0picture\0");
  if (dc == nullptr) {
    ReleaseDC(nullptr, screen);
    return nullptr;
  }
  // Logical units of 0.01 mm, y down as on the page.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, GetDeviceCaps(screen, HORZSIZE) * 100, GetDeviceCaps(screen, VERTSIZE) * 100, nullptr);
  SetViewportExtEx(dc, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES), nullptr);
  ReleaseDC(nullptr, screen);
  const auto ref = [](Rgb c) { return RGB(c.r, c.g, c.b); };
  const auto at = [](Vec2 p) { return POINT{std::lround(p.x * 100), std::lround(p.y * 100)}; };

  {
    ScopedBrush paper(CreateSolidBrush(ref(page.style.background)));
    const RECT all{0, 0, w, h};
    FillRect(dc, &all, paper.Get());
  }
  const ExportPicture picture = page.Picture();
  for (const StrokeGroup& group : PageStrokes(picture, page.style, layout)) {
    const LOGBRUSH brush{BS_SOLID, ref(page.style.ink), 0};
    ScopedPen pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                               static_cast<DWORD>(std::max(1L, std::lround(group.width * 100))), &brush, 0, nullptr));
    const HGDIOBJ old = SelectObject(dc, pen.Get());
    // In runs of segments, a polyline of two points each.
    constexpr std::size_t kRun = 4096;
    for (std::size_t from = 0; from < group.segments.size(); from += kRun) {
      const std::size_t n = std::min(kRun, group.segments.size() - from);
      std::vector<POINT> points;
      std::vector<DWORD> counts(n, 2);
      points.reserve(2 * n);
      for (std::size_t k = from; k < from + n; ++k) {
        points.push_back(at(group.segments[k].first));
        points.push_back(at(group.segments[k].second));
      }
      PolyPolyline(dc, points.data(), counts.data(), static_cast<DWORD>(n));
    }
    SelectObject(dc, old);
  }
  if (!layout.title.Empty()) {
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const auto& contour : FlattenPath(layout.title, 0.01)) {
      if (contour.size() < 3) continue;
      for (const Vec2 p : contour) points.push_back(at(p));
      counts.push_back(static_cast<INT>(contour.size()));
    }
    if (!counts.empty()) {
      ScopedBrush ink(CreateSolidBrush(ref(page.style.ink)));
      const HGDIOBJ oldBrush = SelectObject(dc, ink.Get());
      const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
      SetPolyFillMode(dc, WINDING);
      PolyPolygon(dc, points.data(), counts.data(), static_cast<int>(counts.size()));
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
    }
  }
  return CloseEnhMetaFile(dc);
}

bool CopyPageToClipboard(HWND owner, const PagePicture& page, const PageLayout& layout,
                         int bitmapWidth) {
  const HENHMETAFILE emf = PageMetafile(page, layout);
  // The bitmap: a packed DIB of 24 bits, rows bottom up, each a multiple
  // of four bytes.
  const PagePixels px = DrawPage(page.Picture(), page.style, layout, bitmapWidth, true);
  const std::size_t stride = (static_cast<std::size_t>(px.width) * 3 + 3) / 4 * 4;
  const std::size_t size = sizeof(BITMAPINFOHEADER) + stride * static_cast<std::size_t>(px.height);
  const HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, size);
  if (dib != nullptr) {
    auto* bytes = static_cast<unsigned char*>(GlobalLock(dib));
    BITMAPINFOHEADER head{};
    head.biSize = sizeof head;
    head.biWidth = px.width;
    head.biHeight = px.height;
    head.biPlanes = 1;
    head.biBitCount = 24;
    head.biCompression = BI_RGB;
    head.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(px.height));
    head.biXPelsPerMeter = head.biYPelsPerMeter =
        static_cast<LONG>(std::lround(px.width / layout.page.width * 1000));
    std::memcpy(bytes, &head, sizeof head);
    unsigned char* rows = bytes + sizeof head;
    for (int y = 0; y < px.height; ++y) {
      unsigned char* out = rows + stride * static_cast<std::size_t>(px.height - 1 - y);
      const std::uint8_t* in = &px.pixels[static_cast<std::size_t>(y) * px.width * 3];
      for (int x = 0; x < px.width; ++x) {
        out[3 * x] = in[3 * x + 2];
        out[3 * x + 1] = in[3 * x + 1];
        out[3 * x + 2] = in[3 * x];
      }
      std::memset(out + 3 * static_cast<std::size_t>(px.width), 0, stride - 3 * static_cast<std::size_t>(px.width));
    }
    GlobalUnlock(dib);
  }
  bool done = false;
  if (emf != nullptr && dib != nullptr && OpenClipboard(owner)) {
    EmptyClipboard();
    // The clipboard owns what it was given.
    const bool metafile = SetClipboardData(CF_ENHMETAFILE, emf) != nullptr;
    const bool bitmap = SetClipboardData(CF_DIB, dib) != nullptr;
    CloseClipboard();
    done = metafile && bitmap;
    if (!metafile) DeleteEnhMetaFile(emf);
    if (!bitmap) GlobalFree(dib);
    return done;
  }
  if (emf != nullptr) DeleteEnhMetaFile(emf);
  if (dib != nullptr) GlobalFree(dib);
  return false;
}

std::unique_ptr<GlyphSource> SystemJapaneseFont() {
  // By name from GDI, the font's bytes whole: a collection's ('ttcf'),
  // else the font's own.
  const HDC dc = CreateCompatibleDC(nullptr);
  if (dc != nullptr) {
    for (const wchar_t* face : {L"Meiryo", L"メイリオ", L"Yu Gothic", L"MS Gothic", L"ＭＳ ゴシック",
                                L"IPAGothic", L"IPAexGothic", L"Noto Sans CJK JP"}) {
      LOGFONTW lf{};
      lf.lfHeight = -16;
      lf.lfCharSet = SHIFTJIS_CHARSET;
      wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
      ScopedFont font(CreateFontIndirectW(&lf));
      if (!font.Get()) continue;
      const HGDIOBJ old = SelectObject(dc, font.Get());
      wchar_t chosen[LF_FACESIZE] = {};
      GetTextFaceW(dc, LF_FACESIZE, chosen);
      std::string bytes;
      if (_wcsicmp(chosen, face) == 0) {
        for (const DWORD table : {DWORD{0x66637474}, DWORD{0}}) {
          const DWORD n = GetFontData(dc, table, 0, nullptr, 0);
          if (n == GDI_ERROR || n == 0) continue;
          bytes.resize(n);
          if (GetFontData(dc, table, 0, bytes.data(), n) != n) bytes.clear();
          if (!bytes.empty()) break;
        }
      }
      SelectObject(dc, old);
      if (bytes.empty()) continue;
      auto glyphs = OpenFontBytes(std::move(bytes));
      if (glyphs && glyphs->GlyphOf(U'あ') && glyphs->GlyphOf(U'図')) {
        DeleteDC(dc);
        return glyphs;
      }
    }
    DeleteDC(dc);
  }
  // The files.
  std::filesystem::path fonts;
  PWSTR known = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &known))) fonts = known;
  CoTaskMemFree(known);
  const auto candidates = JapaneseFontCandidates(fonts);
  return FindJapaneseFont(candidates);
}

}  // namespace kavex
