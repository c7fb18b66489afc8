// The picture of the preview leaving the program: saved through the
// system's save dialog as PNG, SVG or PDF, or copied to the clipboard as an
// enhanced metafile (its lines as vectors, for office programs) and a
// bitmap; and the Japanese font its title is drawn with.
#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "ui/glyph_outlines.h"
#include "ui/main_form.h"

namespace kavex {

// The save dialog's choice: the file and what the page shows.
struct PictureSaveChoice {
  std::filesystem::path path;
  PictureSaveOptions options;
};

// The system's save dialog, captioned "画像として保存", offering PNG, SVG
// and PDF, with the page's options below its own controls: the paper (A4
// or A3 landscape), the PNG's width (checked as value_ranges.h says; a
// refused width keeps the dialog open), a title and black paper. `preset`
// fills them; nothing when the user cancels.
std::optional<PictureSaveChoice> AskPictureFile(HWND owner, const std::filesystem::path& folder,
                                                const PictureSaveOptions& preset,
                                                char decimalSeparator);

// The page as an enhanced metafile, in hundredths of a millimetre: the
// paper, the lines as wide geometric pens with round ends, the title's
// outlines filled. Null when GDI could not make it.
HENHMETAFILE PageMetafile(const PagePicture& page, const PageLayout& layout);

// The page on the clipboard: an enhanced metafile and a bitmap
// `bitmapWidth` pixels wide. False when the clipboard could not be had.
bool CopyPageToClipboard(HWND owner, const PagePicture& page, const PageLayout& layout,
                         int bitmapWidth);

// A font of the system with Japanese glyphs, for the title: asked of GDI
// by name (Meiryo, Yu Gothic, MS Gothic, IPA and Noto fonts), whole from
// GetFontData; else the font files of the fonts folder and the usual
// places. Null when there is none.
std::unique_ptr<GlyphSource> SystemJapaneseFont();

}  // namespace kavex
