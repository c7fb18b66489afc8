#include "ui/file_messages.h"

#include "common/utf8_path.h"

namespace kavex {
namespace {

// The reasons the system gives in its own numbers (a rename, a file held
// open by another program), where the portable conditions do not name them.
std::string SystemReason(int code) {
#ifdef _WIN32
  switch (code) {
    case 5: return "書き込みが許可されていません (読み取り専用のファイルか、書き込めないフォルダです)。";
    case 32:
    case 33: return "ほかのプログラムがファイルを開いています。そのプログラムを閉じてください。";
    case 2:
    case 3: return "フォルダが見つかりません。";
    case 19: return "ディスクが書き込み禁止です。";
    case 145: return "同じ名前のフォルダがあります。";
    case 39:
    case 112: return "ディスクに空きがありません。";
    default: break;
  }
#else
  (void)code;
#endif
  return {};
}

}  // namespace

std::string FileErrorReason(std::error_code error) {
  if (!error) return {};
  if (error.category() == std::system_category()) {
    if (std::string reason = SystemReason(error.value()); !reason.empty()) return reason;
  }
  const std::error_condition c = error.default_error_condition();
  if (c == std::errc::permission_denied || c == std::errc::operation_not_permitted) {
    return "書き込みが許可されていません (読み取り専用のファイルか、書き込めないフォルダです)。";
  }
  if (c == std::errc::read_only_file_system) return "読み取り専用のドライブです。";
  if (c == std::errc::no_space_on_device) return "ディスクに空きがありません。";
  if (c == std::errc::no_such_file_or_directory || c == std::errc::not_a_directory) {
    return "フォルダが見つかりません。";
  }
  if (c == std::errc::is_a_directory || c == std::errc::directory_not_empty) {
    return "同じ名前のフォルダがあります。";
  }
  if (c == std::errc::device_or_resource_busy || c == std::errc::text_file_busy) {
    return "ほかのプログラムがファイルを開いています。そのプログラムを閉じてください。";
  }
  return "ファイルを操作できません (エラー番号 " + std::to_string(error.value()) + ")。";
}

std::string SaveFailureText(const char* what, const std::filesystem::path& path,
                            std::error_code error, const char* after) {
  return std::string(what) + "を保存できません。\n" + PathToUtf8(path) + "\n" +
         FileErrorReason(error) + "\n" + after;
}

}  // namespace kavex
