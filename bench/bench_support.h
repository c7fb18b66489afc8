// Pieces the benchmarks share: a scene of random segments, and the peak
// memory of one run measured in a fresh child process.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <cstdio>
#include <random>
#include <string>

#include "engine/line_model.h"

namespace kavex::bench {

// `segments` random segments in a 24000-unit cube, two fifths in each
// elevation and the rest in the plan; the same every run.
inline LineModel RandomScene(std::size_t segments) {
  LineModel m;
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coord(-12000, 12000);
  auto fill = [&](LineSet& set, std::size_t n, Men men) {
    set.resize(n);
    for (auto& s : set) {
      s.stpt = {coord(rng), coord(rng), coord(rng)};
      s.edpt = {coord(rng), coord(rng), coord(rng)};
      s.men = men;
    }
  };
  fill(m.RightLines(), segments * 2 / 5, MenRight);
  fill(m.LeftLines(), segments * 2 / 5, MenLeft);
  fill(m.PlanLines(), segments - 2 * (segments * 2 / 5), MenPlan);
  return m;
}

// The peak resident size of this process so far, in KiB (Linux).
inline long MaxRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// `s` quoted for the shell.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

// Runs `command`, a child that prints its peak resident size before and
// after the work ("before after", KiB). False when it failed.
inline bool ChildPeakMemory(const std::string& command, long& before, long& after) {
  before = after = 0;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  if (std::fscanf(p, "%ld %ld", &before, &after) != 2) before = after = 0;
  return pclose(p) == 0 && after != 0;
}

}  // namespace kavex::bench
