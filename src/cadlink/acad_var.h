// Values that live in the CAD application, asked for the way a user would:
// a transparent SETVAR, and the answer read off the prompt or the history.
#pragma once

#include <string>
#include <string_view>

#include "cadlink/clock.h"
#include "geometry/point_text.h"  // ParseAcadPoint, for the answers read here

namespace kavex {

class CadLink;

// The CAD application's current prompt, read after a 100 ms wait that gives
// it time to answer a command sent just before: the idle prompt of its
// edition (IsIdlePrompt, "コマンド: " in the Japanese one) while it waits
// for a command.
std::string ReadAcadCommandLine(CadLink& link, Clock& clock);
// The CAD application's command history, after the same wait.
std::string ReadAcadHistory(CadLink& link, Clock& clock);

// The value of the system variable `name` as text, trimmed; empty when no
// value was found or there is no CAD application. Blocks for at least 200 ms.
std::string GetAcadVar(CadLink& link, Clock& clock, std::string_view name);

// What follows the last occurrence of `sub` in `text` (occurrences found
// left to right, so overlapping ones count once), trimmed; empty when `sub`
// does not occur or is empty.
std::string TextAfterLast(std::string_view sub, std::string_view text);

}  // namespace kavex
