#include "ui/read_messages.h"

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

}  // namespace kavex
