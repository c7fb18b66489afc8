// Small DXF texts for the reader tests, and recording stand-ins for the
// progress bar and the message box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/dxf_reader.h"

namespace kavex::test {

// DXF text from pairs written "code/value" and separated by "|", one line
// each, ended by `eol`: Pairs("0/SECTION|2/ENTITIES") is the four lines
// "0", "SECTION", "2", "ENTITIES". A value may be empty ("1/").
inline std::string Pairs(std::string_view pairs, std::string_view eol = "\n") {
  std::string out;
  while (!pairs.empty()) {
    const std::size_t bar = pairs.find('|');
    std::string_view pair = pairs.substr(0, bar);
    pairs = bar == std::string_view::npos ? std::string_view() : pairs.substr(bar + 1);
    const std::size_t slash = pair.find('/');
    out.append(pair.substr(0, slash)).append(eol);
    out.append(slash == std::string_view::npos ? std::string_view() : pair.substr(slash + 1))
        .append(eol);
  }
  return out;
}

// A HEADER section giving $ACADVER.
inline std::string Header(std::string_view version) {
  return Pairs("0/SECTION|2/HEADER|9/$ACADVER|1/" + std::string(version) + "|0/ENDSEC");
}

// An ENTITIES section around `pairs`, then EOF.
inline std::string Entities(std::string_view pairs) {
  return Pairs("0/SECTION|2/ENTITIES") + Pairs(pairs) + Pairs("0/ENDSEC|0/EOF");
}

// A LAYER table of the given "name/colour" records inside a TABLES section.
inline std::string LayerTable(std::string_view layers) {
  std::string out = Pairs("0/SECTION|2/TABLES|0/TABLE|2/LAYER|70/2");
  while (!layers.empty()) {
    const std::size_t bar = layers.find('|');
    std::string_view layer = layers.substr(0, bar);
    layers = bar == std::string_view::npos ? std::string_view() : layers.substr(bar + 1);
    const std::size_t slash = layer.find('/');
    out += Pairs("0/LAYER|2/" + std::string(layer.substr(0, slash)) + "|70/0|62/" +
                 std::string(layer.substr(slash + 1)) + "|6/CONTINUOUS");
  }
  return out + Pairs("0/ENDTAB|0/ENDSEC");
}

// Every percentage a read reports, in order.
struct RecordingProgress {
  std::vector<int> percents;
  DxfReadProgress Callback() {
    return [this](int percent) { percents.push_back(percent); };
  }
  int highest() const { return percents.empty() ? 0 : percents.back(); }
  // True when every report is above the one before and at most 100.
  bool Rising() const {
    for (std::size_t i = 0; i < percents.size(); ++i) {
      if (percents[i] > 100 || (i > 0 && percents[i] <= percents[i - 1])) return false;
    }
    return true;
  }
};

}  // namespace kavex::test
