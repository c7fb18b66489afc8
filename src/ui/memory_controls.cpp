#include "ui/memory_controls.h"

namespace kavex {

MemoryControls::MemoryControls(Canvas& image1, Canvas& image2, Canvas& image3)
    : images_{&image1, &image2, &image3} {}

void MemoryControls::SetEditText(EditId edit, std::string_view text) {
  edits_[Index(edit)] = std::string(text);
}

void MemoryControls::SetUpDownRange(UpDownId updown, int min, int max) {
  UpDown& u = updowns_[Index(updown)];
  u.min = min;
  u.max = max;
}

void MemoryControls::SetUpDownPosition(UpDownId updown, int position) {
  updowns_[Index(updown)].position = position;
}

}  // namespace kavex
