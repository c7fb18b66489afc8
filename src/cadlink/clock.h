// The blocking waits and the local time, as the CAD link and the insert
// use them; the Windows program gives the real ones, tests one that never
// sleeps.
#pragma once

namespace kavex {

// The local date and time, for time-stamped file names.
struct LocalTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The blocking waits and the clock. Tests pass one that never sleeps.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Wait(int milliseconds) = 0;
  virtual LocalTime Now() = 0;
};

}  // namespace kavex
