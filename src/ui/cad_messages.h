// What the user reads when the CAD application could not be reached.
#pragma once

#include <string>

#include "cadlink/cad_link.h"

namespace kavex {

// Why a call to the CAD application failed, as one sentence: `begun` tells
// whether the work had already reached that CAD application (so that a
// window gone means it was closed, not that there was none).
std::string CadFailureReason(CadStatus status, bool begun);

}  // namespace kavex
