// A folder of its own for the files a test writes, named after the running
// test (tests may run side by side in parallel processes), emptied when it
// is made and removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "common/file_bytes.h"
#include "common/utf8_path.h"

namespace kavex::test {

// The bytes of a file, empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  return ReadFileBytes(path).value_or(std::string());
}

class TempDir {
 public:
  // `prefix` (UTF-8) goes before the test's name.
  explicit TempDir(std::string_view prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name(prefix);
    name += info->name();
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised tests
    }
    path_ = std::filesystem::temp_directory_path() / PathFromUtf8(name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The file `utf8Name` of the folder; nothing is created.
  std::filesystem::path File(std::string_view utf8Name) const {
    return path_ / PathFromUtf8(utf8Name);
  }
  // Writes `bytes` into the file `utf8Name` of the folder.
  std::filesystem::path Write(std::string_view utf8Name, std::string_view bytes) const {
    const std::filesystem::path p = path_ / PathFromUtf8(utf8Name);
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace kavex::test
