#include "ui/png_file.h"

#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/file_bytes.h"

// The one place where the PNG encoder is compiled. It writes into memory;
// the file itself is opened here, by path, so that non-ASCII names work.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace kavex {
namespace {

struct Output {
  std::vector<unsigned char> bytes;
  bool failed = false;
};

// Called from inside the encoder: nothing may be thrown through it.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<Output*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (size <= 0 || out->failed) return;
  try {
    out->bytes.insert(out->bytes.end(), bytes, bytes + size);
  } catch (...) {
    out->failed = true;
  }
}

}  // namespace

bool WritePngFile(const std::filesystem::path& path, int width, int height,
                  const std::uint8_t* rgb) {
  return WritePngFile(path, width, height, rgb, 3);
}

bool WritePngFile(const std::filesystem::path& path, int width, int height,
                  const std::uint8_t* pixels, int channels) {
  if (width <= 0 || height <= 0 || pixels == nullptr || width > (1 << 16) || height > (1 << 16) ||
      (channels != 1 && channels != 3))
    return false;
  Output png;
  if (!stbi_write_png_to_func(Append, &png, width, height, channels, pixels, width * channels) ||
      png.failed)
    return false;
  return WriteFileBytes(
      path, std::string_view(reinterpret_cast<const char*>(png.bytes.data()), png.bytes.size()));
}

std::optional<std::string> ZlibCompress(std::string_view bytes) {
  if (bytes.size() > INT_MAX / 2) return std::nullopt;
  int size = 0;
  // The compressor takes its input as writable but does not write to it.
  unsigned char* z = stbi_zlib_compress(
      reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
      static_cast<int>(bytes.size()), &size, 8);
  if (z == nullptr) return std::nullopt;
  std::optional<std::string> out;
  try {
    out.emplace(reinterpret_cast<const char*>(z), static_cast<std::size_t>(size));
  } catch (...) {
  }
  std::free(z);
  return out;
}

}  // namespace kavex
