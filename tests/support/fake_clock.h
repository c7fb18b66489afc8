// A clock for in-process tests: it never sleeps, it adds up the waits, and
// it shows a fixed local time.
#pragma once

#include "cadlink/cad_link.h"

namespace kavex {

class FakeClock : public Clock {
 public:
  long long WaitedMs = 0;
  LocalTime Time{2016, 10, 8, 14, 25, 30};
  void Wait(int ms) override { WaitedMs += ms; }
  LocalTime Now() override { return Time; }
};

}  // namespace kavex
