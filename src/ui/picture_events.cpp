// "画像として保存…": the picture of the preview as a PNG, SVG or PDF page.
#include <string>
#include <utility>

#include "ui/main_form.h"
#include "ui/picture_messages.h"

namespace kavex {

PagePicture TForm3::PictureForPage(const PictureSaveOptions& options) {
  // The lines the preview shows: a drag just ended may have left them
  // plain.
  DragEnded();
  const bool projection = Controls().Checked(CheckId::CheckBox4);
  // With 立体 the solid picture's scene, whose views all count as shown.
  const LineModel& model = PictureModel();
  const ShownViews shown = PictureShown();
  const ClassedLines* classed = PictureClasses();
  const LineSet* visible = VisibleLines();
  const LineSet& lines = classed != nullptr   ? classed->lines
                         : visible != nullptr ? *visible
                         : projection         ? model.ProjectionLines
                                              : model.PerspectiveLines;
  PagePicture page;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Tacline& l = lines[i];
    if (l.men < 0 || l.men > 2 || !shown[static_cast<std::size_t>(l.men)]) continue;
    page.lines.push_back(l);
    if (classed != nullptr) page.classes.push_back(classed->classes[i]);
  }
  page.style = options.black ? ExportStyle::OnBlack(projection) : ExportStyle{};
  page.style.paper = options.paper;
  page.style.weights = classed != nullptr;
  page.style.lineWeights = lineWeights_;
  page.style.title = options.title;
  return page;
}

bool TForm3::SavePicture(const std::filesystem::path& path, const PictureSaveOptions& options,
                         const GlyphSource* font) noexcept {
  bool saved = false;
  Guarded("画像の保存", [&] {
    ScopedWaitCursor wait(Controls());
    const PagePicture page = PictureForPage(options);
    const ExportPicture picture = page.Picture();
    ExportStatus status = ExportStatus::WriteFailed;
    switch (options.format) {
      case PictureFormat::Png:
        status = SavePng(path, picture, page.style, font, options.pngWidth);
        break;
      case PictureFormat::Svg: status = SaveSvg(path, picture, page.style, font); break;
      case PictureFormat::Pdf: status = SavePdf(path, picture, page.style, font); break;
    }
    if (status != ExportStatus::Written) {
      Tell("画像を保存できません。\n" + ExportFailureReason(status));
      return;
    }
    saved = true;
    if (!page.style.title.empty() && font != nullptr) {
      if (const auto layout = LayOutPage(picture, page.style, font)) {
        if (const std::string gaps = TitleGapsNote(layout->titleMissing); !gaps.empty()) Tell(gaps);
      }
    }
  });
  return saved;
}

}  // namespace kavex
