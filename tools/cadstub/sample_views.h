// The sample views of samples/views.tsv: which file holds which view and
// where it is placed. Shared by the CAD application stand-in and the tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kavex {

struct SampleView {
  std::string view;      // "right", "left" or "plan"
  std::string file;      // in the samples folder
  std::string base;      // "x,y"
  std::string distance;  // of the view's plane; the height of the plan
};

// The rows of `samplesDir`/views.tsv in order; empty when it cannot be read.
inline std::vector<SampleView> ReadSampleViews(const std::filesystem::path& samplesDir) {
  std::vector<SampleView> views;
  std::ifstream in(samplesDir / "views.tsv", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
      const std::size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    if (fields.size() == 4) views.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return views;
}

}  // namespace kavex
