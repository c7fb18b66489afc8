#include "cli/read_failure.h"

#include <filesystem>
#include <system_error>

#include "common/utf8_path.h"
#include "ui/read_messages.h"

namespace kavex {

int ReportRead(std::string_view command, const std::string& file, const DxfReadResult& read,
               std::string& err) {
  const std::string prefix = "kavex-cli " + std::string(command) + ": ";
  switch (read.status) {
    case DxfReadStatus::Complete:
      return 0;
    case DxfReadStatus::ReadError:
      err += std::string(kReadErrorCaption) + ": " + ReadErrorText(read.error) + "\n";
      return 1;
    case DxfReadStatus::NoFile: {
      // The reader finds nothing to read in a folder either.
      std::error_code ec;
      const bool folder = std::filesystem::is_directory(PathFromUtf8(file), ec);
      err += prefix + (folder ? file + " is a folder, not a DXF file" : "no such file: " + file) + "\n";
      return 2;
    }
    case DxfReadStatus::Busy:
    case DxfReadStatus::Aborted:
      break;
  }
  err += prefix + "cannot read " + file + " (in use by another program, or not a file)\n";
  return 2;
}

}  // namespace kavex
