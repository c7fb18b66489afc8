// Where the program keeps its files. A copy run from a folder it may write
// in (a portable copy) keeps them all beside the executable, under its
// name. An installed copy, whose folder under Program Files a user may not
// write, keeps the settings, the views file and the log in a KAVEX folder
// of the user's roaming application data, and the files it hands to the
// CAD application (the export file, the insert files) in a KAVEX folder of
// the user's local application data, or of the temp folder when that one
// cannot be made.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kavex {

struct MainFormEnv;

// The name of the program's folders in the user's application data.
inline constexpr char kDataFolderName[] = "KAVEX";

// The folders the system names; any of them empty when it names none.
struct SystemFolders {
  std::filesystem::path exeFolder;       // empty: never written in
  std::filesystem::path roamingAppData;  // %APPDATA%
  std::filesystem::path localAppData;    // %LOCALAPPDATA%
  std::filesystem::path temp;            // the temp folder
};

// What the choice asks of the file system.
class FolderAccess {
 public:
  virtual ~FolderAccess() = default;
  // Whether a file can be created and deleted in `folder`, found by doing
  // so with a probe file.
  virtual bool Writable(const std::filesystem::path& folder) = 0;
  // Makes `folder` and any folder above it that is missing; whether it
  // exists afterwards.
  virtual bool Make(const std::filesystem::path& folder) = 0;
};

struct DataFolders {
  // The settings file, the views file and the log; empty when no folder
  // for them could be made.
  std::filesystem::path settings;
  // The export file and the insert files; empty when no folder for them
  // could be made.
  std::filesystem::path work;
  bool portable = false;  // both are the executable's folder
  // What the user is told at start when a folder could not be made; empty
  // when all is well.
  std::string problem;
};

// The executable's folder when a probe file can be written there;
// otherwise the KAVEX folders of the application data, each made if
// missing and probed.
DataFolders ChooseDataFolders(const SystemFolders& system, FolderAccess& access);

// The files of the window logic in `folders`, named after the executable
// (env.ExePath): SettingsPath (".ini"), ViewsPath, WorkFolder and
// LogFolder. Paths of a folder that could not be made stay empty: the
// settings and the views are then neither read nor written.
void PlaceDataFiles(MainFormEnv& env, const DataFolders& folders);

// The executable's path as though it stood in `folder` (its own folder
// when `folder` is empty): the export file and the insert files take its
// name there.
std::filesystem::path ExeNameIn(const std::filesystem::path& folder,
                                const std::filesystem::path& exePath);

// Whether `fileName` is an insert file of the executable whose name
// without extension is `exeStem`: the stem, "_YYMMDD_HHMMSS" in digits,
// anything, ".dxf" in any case (UTF-8 names).
bool IsInsertFileName(std::string_view fileName, std::string_view exeStem);

// Removes from `folder` the insert files of `exePath` (IsInsertFileName)
// last written before `before`; every other file stays. How many were
// removed; files that cannot be removed are left.
int RemoveOldInsertFiles(const std::filesystem::path& folder, const std::filesystem::path& exePath,
                         std::filesystem::file_time_type before);

}  // namespace kavex
