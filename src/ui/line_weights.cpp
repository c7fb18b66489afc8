#include "ui/line_weights.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/number_text.h"
#include "ui/form_numbers.h"

namespace kavex {
namespace {

// The lineweights CAD applications offer, in hundredths of a millimetre.
constexpr int kCadLineweights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

}  // namespace

LineWeights ReadLineWeights(const IniFile& ini, char decimalSeparator) {
  LineWeights w;
  for (const LineClass c : kAllLineClasses) {
    const auto text = ini.Read(kLineWeightsSection, kLineWeightKeys[Index(c)]);
    if (!text) continue;
    if (const auto v = SettingsReal(*text, decimalSeparator, kMinLineWeight, kMaxLineWeight))
      w.mm[Index(c)] = *v;
  }
  return w;
}

void WriteLineWeights(IniFile& ini, const LineWeights& weights, char decimalSeparator) {
  for (const LineClass c : kAllLineClasses)
    ini.Write(kLineWeightsSection, kLineWeightKeys[Index(c)],
              FormatShortest(weights.Of(c), decimalSeparator));
}

int NearestCadLineweight(double mm) {
  const double h = mm * 100;
  int best = kCadLineweights[0];
  for (const int w : kCadLineweights) {
    if (std::fabs(w - h) <= std::fabs(best - h)) best = w;
  }
  return best;
}

}  // namespace kavex
