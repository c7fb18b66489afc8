// The clock of the running program: real waits and the local time.
#pragma once

#include "cadlink/cad_link.h"

namespace kavex {

class Win32Clock : public Clock {
 public:
  // Blocks the calling thread; a negative wait is no wait.
  void Wait(int milliseconds) override;
  LocalTime Now() override;
};

}  // namespace kavex
