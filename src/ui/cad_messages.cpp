#include "ui/cad_messages.h"

#include "common/ascii_text.h"
#include "common/utf8_path.h"
#include "ui/file_messages.h"

namespace kavex {
namespace {

// A text of the CAD application as a message quotes it: at most 80
// characters, the rest as "…".
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 80;
  std::size_t bytes = 0, chars = 0;
  while (bytes < text.size() && chars < kShown) {
    const auto lead = static_cast<unsigned char>(text[bytes]);
    bytes += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    ++chars;
  }
  if (bytes >= text.size()) return "「" + std::string(text) + "」";
  return "「" + std::string(text.substr(0, bytes)) + "…」";
}

}  // namespace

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

std::string UnreadCadPointReason(std::string_view what, std::string_view shown) {
  const std::string_view text = TrimText(shown);
  if (text.empty()) {
    return "CAD の" + std::string(what) +
           "を読み取れません (CAD のコマンド行に値が表示されませんでした)。\n"
           "CAD がコマンドを待つ状態になってから、もう一度取り込んでください。";
  }
  return "CAD の" + std::string(what) + Quoted(text) +
         "を座標として読み取れません。\n"
         "CAD の長さの単位の形式を「十進表記」にして (UNITS コマンド)、もう一度取り込んでください。";
}

std::string UnusableUcsReason(std::string_view xdir, std::string_view ydir) {
  return "CAD のユーザー座標系の軸の向き (UCSXDIR" + Quoted(TrimText(xdir)) + "、UCSYDIR" +
         Quoted(TrimText(ydir)) +
         ") から座標系を作れません。\n"
         "CAD で UCS をワールドに戻して (UCS コマンドで W)、もう一度取り込んでください。";
}

std::string StaleExportReason(const std::filesystem::path& file, const std::error_code& error) {
  return "前回 CAD から書き出したファイルを削除できません:\n" + PathToUtf8(file) + "\n" +
         FileErrorReason(error) +
         "\nこのままでは、CAD の書き出しが失敗したときに前回の図形を取り込んでしまいます。\n"
         "ファイルを閉じるか削除してから、もう一度取り込んでください。";
}

}  // namespace kavex
