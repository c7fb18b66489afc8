#include "ui/data_folders.h"

#include <cctype>
#include <system_error>
#include <vector>

#include "common/utf8_path.h"
#include "ui/main_form.h"
#include "ui/views_file.h"

namespace kavex {
namespace {

namespace fs = std::filesystem;

// The KAVEX folder of `base`; none when the system names no `base`.
fs::path KavexFolderOf(const fs::path& base) {
  return base.empty() ? fs::path() : base / kDataFolderName;
}

// `folder` once made and probed; empty when it cannot be used.
fs::path Usable(const fs::path& folder, FolderAccess& access) {
  if (folder.empty()) return {};
  return access.Make(folder) && access.Writable(folder) ? folder : fs::path();
}

// The folders tried, for the message: each quoted on a line of its own.
std::string QuotedLines(const std::vector<fs::path>& folders) {
  std::string lines;
  for (const fs::path& f : folders) {
    if (!f.empty()) lines += "\n\"" + PathToUtf8(f) + "\"";
  }
  return lines;
}

bool Digits(std::string_view s) {
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

DataFolders ChooseDataFolders(const SystemFolders& system, FolderAccess& access) {
  DataFolders out;
  if (!system.exeFolder.empty() && access.Writable(system.exeFolder)) {
    out.settings = system.exeFolder;
    out.work = system.exeFolder;
    out.portable = true;
    return out;
  }

  const fs::path settings = KavexFolderOf(system.roamingAppData);
  out.settings = Usable(settings, access);
  const fs::path local = KavexFolderOf(system.localAppData);
  const fs::path temp = KavexFolderOf(system.temp);
  out.work = Usable(local, access);
  if (out.work.empty()) out.work = Usable(temp, access);

  if (out.settings.empty()) {
    out.problem = settings.empty()
                      ? "設定を保存するフォルダ (アプリケーション データ) が見つかりません。"
                      : "設定を保存するフォルダを作成できないか、そこに書き込めません:" +
                            QuotedLines({settings});
    out.problem += "\n設定と取り込んだ三面図は、次の起動に引き継がれません。";
  }
  if (out.work.empty()) {
    if (!out.problem.empty()) out.problem += "\n\n";
    out.problem += local.empty() && temp.empty()
                       ? std::string("CAD とのやり取りに使うフォルダが見つかりません。")
                       : "CAD とのやり取りに使うフォルダを作成できないか、そこに書き込めません:" +
                             QuotedLines({local, temp});
    out.problem += "\n三面図の取り込みと CAD への挿入はできません。";
  }
  return out;
}

void PlaceDataFiles(MainFormEnv& env, const DataFolders& folders) {
  env.SettingsPath.clear();
  env.ViewsPath.clear();
  env.ViewpointsPath.clear();
  if (!folders.settings.empty()) {
    const fs::path named = folders.settings / env.ExePath.filename();
    env.SettingsPath = fs::path(named).replace_extension(".ini");
    env.ViewsPath = ViewsFilePath(named);
    env.ViewpointsPath = ViewpointsFilePath(named);
  }
  env.WorkFolder = folders.work;
  env.LogFolder = folders.settings;
}

fs::path ExeNameIn(const fs::path& folder, const fs::path& exePath) {
  return folder.empty() ? exePath : folder / exePath.filename();
}

bool IsInsertFileName(std::string_view fileName, std::string_view exeStem) {
  // "<stem>_YYMMDD_HHMMSS" then at least ".dxf".
  const std::size_t stamp = exeStem.size() + 1;
  if (fileName.size() < stamp + 13 + 4) return false;
  if (fileName.substr(0, exeStem.size()) != exeStem || fileName[exeStem.size()] != '_') {
    return false;
  }
  if (!Digits(fileName.substr(stamp, 6)) || fileName[stamp + 6] != '_' ||
      !Digits(fileName.substr(stamp + 7, 6))) {
    return false;
  }
  std::string extension(fileName.substr(fileName.size() - 4));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".dxf";
}

int RemoveOldInsertFiles(const fs::path& folder, const fs::path& exePath,
                         fs::file_time_type before) {
  if (folder.empty()) return 0;
  const std::string stem = PathToUtf8(exePath.stem());
  std::error_code ec;
  std::vector<fs::path> old;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError) || fileError) continue;
    if (!IsInsertFileName(PathToUtf8(it->path().filename()), stem)) continue;
    const fs::file_time_type written = it->last_write_time(fileError);
    if (!fileError && written < before) old.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& file : old) {
    std::error_code removeError;
    if (fs::remove(file, removeError)) ++removed;
  }
  return removed;
}

}  // namespace kavex
