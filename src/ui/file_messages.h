// What the user reads when a file of the program could not be written, and
// when an event failed inside the program.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace kavex {

// Why a file could not be written or removed, as one Japanese sentence
// (with what to do where there is something), from the system's reason:
// no permission, held open by another program, a folder of that name, a
// full or write-protected disk, a missing folder, or the error's number;
// "" for none.
std::string FileErrorReason(std::error_code error);

// A file the program keeps could not be written: which (`what`, "三面図"
// or "設定"), where, why, and `after` (what happens next).
std::string SaveFailureText(const char* what, const std::filesystem::path& path,
                            std::error_code error, const char* after);

}  // namespace kavex
