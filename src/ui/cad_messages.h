// What the user reads when the CAD application could not be reached, or
// what it answered cannot be used.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "cadlink/cad_link.h"

namespace kavex {

// Why a call to the CAD application failed, as one sentence: `begun` tells
// whether the work had already reached that CAD application (so that a
// window gone means it was closed, not that there was none).
std::string CadFailureReason(CadStatus status, bool begun);

// Why a point the CAD application showed on its command line does not read
// as three numbers, and what to do: `what` names the point ("基点
// (LASTPOINT)"), `shown` is the text read, quoted (at most 80 characters);
// an empty text is a CAD application that showed nothing in time.
std::string UnreadCadPointReason(std::string_view what, std::string_view shown);

// Why the user coordinate system the CAD application reported gives no
// axes (directions of no length or parallel), with the directions read.
std::string UnusableUcsReason(std::string_view xdir, std::string_view ydir);

// Why the previous export `file` stands in the way of a new one: it could
// not be removed (`error`), so an export that fails would be taken for the
// view; what to do.
std::string StaleExportReason(const std::filesystem::path& file, const std::error_code& error);

}  // namespace kavex
