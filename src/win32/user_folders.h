// The folders Windows names for the program's files (ui/data_folders.h),
// and the file system as the choice of those folders asks it.
#pragma once

#include <filesystem>

#include "ui/data_folders.h"

namespace kavex {

// For tests only: with this on its command line the program counts its own
// folder as not writable and keeps its files where an installed copy
// does, also where the test may write everywhere (Wine as root).
inline constexpr wchar_t kReadOnlyExeFolderSwitch[] = L"--test-read-only-exe-folder";

// The executable's folder (none with kReadOnlyExeFolderSwitch), the user's
// roaming and local application data and the temp folder.
SystemFolders UserSystemFolders(const std::filesystem::path& exePath);

class Win32FolderAccess : public FolderAccess {
 public:
  // Creates a new file of a name of its own in `folder` and deletes it.
  bool Writable(const std::filesystem::path& folder) override;
  bool Make(const std::filesystem::path& folder) override;
};

}  // namespace kavex
