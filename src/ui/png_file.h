// PNG files of 8-bit RGB images.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kavex {

// Writes width x height pixels of 3 bytes (R, G, B), rows top to bottom, as
// a PNG file. False when the image is empty or the file cannot be written.
bool WritePngFile(const std::filesystem::path& path, int width, int height,
                  const std::uint8_t* rgb);

}  // namespace kavex
