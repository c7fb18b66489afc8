// What the user reads about the exported pictures and the viewpoints: one
// or two sentences each, empty where all went well.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/picture_export.h"
#include "ui/viewpoints.h"

namespace kavex {

// Why a picture was not saved; empty for Written.
std::string ExportFailureReason(ExportStatus status);

// That `missing` characters of the title had no glyph in the font and are
// left as gaps; empty for none.
std::string TitleGapsNote(std::size_t missing);

// Why a viewpoint could not be saved, renamed or deleted; empty for Done.
std::string ViewpointEditReason(ViewpointEdit edit);

// Why the chosen viewpoint `name` does not fit the views as they are now;
// empty when it fits.
std::string ViewpointFitReason(std::string_view name, ViewpointFit fit);

// What became of the viewpoints file `fileName` at the start; empty when
// it was read whole or is not there yet.
std::string ViewpointsFileNote(std::string_view fileName, const ViewpointsFileRead& read);

}  // namespace kavex
