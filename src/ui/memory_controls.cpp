#include "ui/memory_controls.h"

#include <cstdint>

namespace kavex {

MemoryControls::MemoryControls(Canvas& image1, Canvas& image2, Canvas& image3)
    : images_{&image1, &image2, &image3} {}

void MemoryControls::SetEditText(EditId edit, std::string_view text) {
  edits_[edit] = std::string(text);
}

void MemoryControls::SetUpDownRange(UpDownId updown, int min, int max) {
  UpDown& u = updowns_[updown];
  u.min = min;
  u.max = max;
}

void MemoryControls::SetUpDownPosition(UpDownId updown, int position) {
  updowns_[updown].position = position;
}

bool MemoryControls::OnAnyMonitor(PixelPoint position, PixelSize size) const {
  // In 64 bits: a stored position may lie anywhere an int reaches.
  const auto overlaps = [&](PixelPoint at, PixelSize area) {
    const std::int64_t x = position.x, y = position.y;
    return x < std::int64_t{at.x} + area.width && x + size.width > at.x &&
           y < std::int64_t{at.y} + area.height && y + size.height > at.y;
  };
  if (overlaps(PixelPoint{0, 0}, screenSize)) return true;
  for (const Monitor& m : otherMonitors) {
    if (overlaps(m.position, m.size)) return true;
  }
  return false;
}

}  // namespace kavex
