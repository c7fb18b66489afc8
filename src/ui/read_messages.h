// What the user reads when a DXF file does not read as it should.
#pragma once

#include <string>

#include "dxf/capture_lines.h"
#include "dxf/dxf_reader.h"

namespace kavex {

// The caption of the read-error box.
inline constexpr const char* kReadErrorCaption = "DxfReport";

// The read-error box's text: the failing pair's line numbers and lines,
// "5 : 20 / 6 : abc".
std::string ReadErrorText(const DxfReadError& error);

// Why a view's export could not be read at all, one sentence; empty for a
// read that got to the end or up to a read error.
std::string UnreadExportReason(DxfReadStatus status);

// What a view's drawing held that the capture could not draw, a sentence a
// line; empty when it drew everything. Shown in the read-error box.
std::string UndrawnText(const CaptureDrawReport& report);

// Why a view that makes too many segments is not captured, one sentence.
std::string TooManySegmentsReason();

}  // namespace kavex
