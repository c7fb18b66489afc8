// PNG files of 8-bit RGB images.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavex {

// Writes width x height pixels of 3 bytes (R, G, B), rows top to bottom, as
// a PNG file. False when the image is empty or the file cannot be written.
bool WritePngFile(const std::filesystem::path& path, int width, int height,
                  const std::uint8_t* rgb);
// The same for pixels of `channels` bytes each: 1 grey, 3 R, G, B.
bool WritePngFile(const std::filesystem::path& path, int width, int height,
                  const std::uint8_t* pixels, int channels);

// The bytes compressed as a zlib stream (RFC 1950), by the PNG encoder's
// own compressor: the content streams of PDF files. Nothing when the
// bytes are too many for it or memory runs out.
std::optional<std::string> ZlibCompress(std::string_view bytes);

}  // namespace kavex
