#include "ui/cad_messages.h"

namespace kavex {

std::string CadFailureReason(CadStatus status, bool begun) {
  switch (status) {
    case CadStatus::Ok:
      return {};
    case CadStatus::NoCad:
      return begun ? "CAD が終了しました。" : "CAD が見つかりません。";
    case CadStatus::NotAnswering:
      return "CAD が応答しません。";
    case CadStatus::Stopped:
      return "CAD の処理が終わるのを待たずに中止しました。";
    case CadStatus::OtherCad:
      return "別の CAD に切り替わりました。";
    case CadStatus::TooLong:
      return "CAD へのコマンドが長すぎます (KAVEX のフォルダのパスを短くしてください)。";
  }
  return "CAD に接続できません。";
}

}  // namespace kavex
