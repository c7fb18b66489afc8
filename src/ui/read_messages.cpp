#include "ui/read_messages.h"

#include <string>

namespace kavex {

std::string ReadErrorText(const DxfReadError& error) {
  return std::to_string(error.codeLine) + " : " + error.codeText + " / " +
         std::to_string(error.codeLine + 1) + " : " + error.valueText;
}

std::string UnreadExportReason(DxfReadStatus status) {
  switch (status) {
    case DxfReadStatus::NoFile:
      return "CAD が図形をファイルに書き出しませんでした。";
    case DxfReadStatus::Busy:
    case DxfReadStatus::Aborted:
      return "CAD が書き出したファイルを読み込めません。";
    case DxfReadStatus::Complete:
    case DxfReadStatus::ReadError:
      break;
  }
  return {};
}

std::string UndrawnText(const CaptureDrawReport& report) {
  std::string text;
  const auto line = [&](std::size_t count, const char* what) {
    if (count == 0) return;
    text += what;
    text += " (" + std::to_string(count) + " 個) は描いていません。\n";
  };
  line(report.missingBlocks, "定義が見つからないブロックの参照");
  line(report.circularBlocks, "自分自身を含むブロック、または入れ子が深すぎるブロックの参照");
  line(report.undrawnCurves, "形の定まらない楕円・スプライン");
  line(report.nonFinite, "座標が大きすぎる、または数でない線分");
  if (!text.empty()) text.pop_back();
  return text;
}

std::string TooManySegmentsReason() {
  return "選択した図形から作られる線分が多すぎます (" +
         std::to_string(kMaxCaptureSegments / 10'000) + " 万本まで)。";
}

}  // namespace kavex
