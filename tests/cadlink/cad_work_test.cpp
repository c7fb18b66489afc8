#include <gtest/gtest.h>

#include "cadlink/cad_link.h"

namespace kavex {
namespace {

// Which CAD application a bound link may reach, as the search finds them.
TEST(ReachStatus, OnlyTheBoundCadApplicationWhileItLives) {
  const AcadInstance a{0x10, 7};
  const AcadInstance b{0x20, 8};
  const AcadInstance sameWindowOtherProcess{0x10, 9};
  const struct {
    AcadInstance found;
    bool foundAlive;
    AcadInstance bound;
    bool boundAlive;
    CadStatus want;
  } cases[] = {
      {a, true, {}, false, CadStatus::Ok},      // unbound: whichever is found
      {b, true, {}, false, CadStatus::Ok},
      {{}, false, {}, false, CadStatus::NoCad},  // none ever found
      {a, false, {}, false, CadStatus::NoCad},   // the one found is gone
      {a, true, a, true, CadStatus::Ok},
      {a, false, a, false, CadStatus::NoCad},    // the bound one closed
      {b, true, a, true, CadStatus::OtherCad},   // another in front of it
      {b, true, a, false, CadStatus::NoCad},     // closed, another started
      {sameWindowOtherProcess, true, a, false, CadStatus::NoCad},  // a handle used again
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReachStatus(c.found, c.foundAlive, c.bound, c.boundAlive), c.want)
        << c.found.window << "/" << c.found.processId << " bound " << c.bound.window;
  }
}

}  // namespace
}  // namespace kavex
