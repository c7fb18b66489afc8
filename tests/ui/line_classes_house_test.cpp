// The line classes of the sample house (samples/), known by hand from the
// drawings of tools/make_samples.py, from the camera of the README's main
// command.
#include "engine/line_classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/hidden_lines.h"
#include "engine/projection.h"
#include "geometry/vec.h"
#include "tests/ui/house_fixture.h"

namespace kavex {
namespace {

const char* Name(LineClass c) {
  constexpr const char* kNames[] = {"ground", "outline", "crease", "detail"};
  return kNames[Index(c)];
}

struct ClassRun {
  double from;
  double to;
  LineClass cls;
};

class HouseClasses : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    model = test::SampleHouse();
    RebuildOutputs(model, kPan, kSwing);
    for (const Men men : kAllMen)
      for (Wall& w : ViewWalls(model.InputSet(men), men)) walls.push_back(std::move(w));
    hideLines = GetParam();
    if (hideLines) RemoveHiddenLines(model, walls, false, kPan, kSwing, kShown, visible);
    ClassifyLines(hideLines ? visible : model.PerspectiveLines, kShown, BuildingOfWalls(walls),
                  CameraOfPicture(model, false, kPan, kSwing), classed);
  }

  // The image of a world point.
  Vec2 Image(const cadpt& p) const {
    const Tacline l = PerspectiveSegment(Tacline{p, p, MenRight}, CameraPoint(model), kPan, kSwing,
                                         NearPlaneDepth(model));
    return Vec2{l.stpt.x, l.stpt.y};
  }

  // The picture line of the input line of view `men` from a to b (in the
  // world, within a thousandth of a unit), and whether that input runs
  // from b to a.
  struct Found {
    Tacline line;
    bool reversed = false;
  };
  std::optional<Found> PictureOf(Men men, const cadpt& a, const cadpt& b) const {
    const auto same = [](const cadpt& p, const cadpt& q) {
      return std::fabs(p.x - q.x) < 1e-3 && std::fabs(p.y - q.y) < 1e-3 && std::fabs(p.z - q.z) < 1e-3;
    };
    std::size_t k = 0;
    std::optional<Found> found;
    ForEachInputLine(model, [&](const Tacline& s) {
      const Tacline& l = model.PerspectiveLines[k++];
      if (found || s.men != men) return;
      if (same(s.stpt, a) && same(s.edpt, b)) found = Found{l, false};
      if (same(s.stpt, b) && same(s.edpt, a)) found = Found{l, true};
    });
    return found;
  }

  // The classed pieces that lie on the picture line `whole`, as runs of its
  // parameter; a piece of another line that runs along the same stretch in
  // the same class (the ridge is drawn twice) counts once.
  std::vector<ClassRun> RunsAlong(const Tacline& whole) const {
    const Vec2 a{whole.stpt.x, whole.stpt.y}, b{whole.edpt.x, whole.edpt.y};
    const Vec2 d = b - a;
    const double len = Length(d);
    std::vector<ClassRun> runs;
    for (std::size_t k = 0; k < classed.lines.size(); ++k) {
      const Tacline& l = classed.lines[k];
      if (l.men != whole.men) continue;
      const Vec2 p{l.stpt.x, l.stpt.y}, q{l.edpt.x, l.edpt.y};
      if (std::fabs(Cross(d, p - a)) / len > 1e-9 * len || std::fabs(Cross(d, q - a)) / len > 1e-9 * len)
        continue;
      double s = Dot(p - a, d) / (len * len), t = Dot(q - a, d) / (len * len);
      if (s > t) std::swap(s, t);
      // Only pieces along it: not the end of a line that meets it there.
      if (s < -1e-9 || t > 1 + 1e-9 || t - s < 1e-9) continue;
      runs.push_back(ClassRun{s, t, classed.classes[k]});
    }
    std::sort(runs.begin(), runs.end(), [](const ClassRun& x, const ClassRun& y) { return x.from < y.from; });
    runs.erase(std::unique(runs.begin(), runs.end(),
                           [](const ClassRun& x, const ClassRun& y) {
                             return std::fabs(x.from - y.from) < 1e-9 && std::fabs(x.to - y.to) < 1e-9 &&
                                    x.cls == y.cls;
                           }),
               runs.end());
    return runs;
  }

  // The parameter of the image of world point p along the picture line.
  double At(const Tacline& whole, const cadpt& p) const {
    const Vec2 a{whole.stpt.x, whole.stpt.y}, d = Vec2{whole.edpt.x, whole.edpt.y} - a;
    return Dot(Image(p) - a, d) / Dot(d, d);
  }

  // Expects the line of `men` from a to b to be made of `cls` runs
  // changing class at the world points `cuts` (in order from a).
  void Expect(const char* what, Men men, const cadpt& a, const cadpt& b,
              std::vector<LineClass> cls, std::vector<cadpt> cuts = {}) {
    SCOPED_TRACE(std::string(what) + (hideLines ? ", hidden lines removed" : ", all lines"));
    const auto found = PictureOf(men, a, b);
    ASSERT_TRUE(found) << "no such line in the sample";
    const Tacline& l = found->line;
    const auto runs = RunsAlong(l);
    // The runs follow the picture line, from the image of the input's start.
    std::vector<double> ends{0};
    for (const cadpt& c : cuts) ends.push_back(At(l, c));
    ends.push_back(1);
    std::sort(ends.begin(), ends.end());
    if (found->reversed) std::reverse(cls.begin(), cls.end());
    std::string got;
    for (const ClassRun& r : runs) got += std::to_string(r.from) + ".." + std::to_string(r.to) + " " + Name(r.cls) + "; ";
    ASSERT_EQ(runs.size(), cls.size()) << got;
    for (std::size_t k = 0; k < runs.size(); ++k) {
      EXPECT_NEAR(runs[k].from, ends[k], 1e-6) << got;
      EXPECT_NEAR(runs[k].to, ends[k + 1], 1e-6) << got;
      EXPECT_STREQ(Name(runs[k].cls), Name(cls[k])) << got;
    }
  }

  // Every piece of every line of view `men` with both ends in the world
  // box lo..hi is of class `cls`.
  void ExpectAllInBox(const char* what, Men men, const cadpt& lo, const cadpt& hi, LineClass cls,
                      std::size_t atLeast) {
    SCOPED_TRACE(std::string(what) + (hideLines ? ", hidden lines removed" : ", all lines"));
    const auto in = [&](const cadpt& p) {
      return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    };
    std::size_t k = 0, lines = 0;
    ForEachInputLine(model, [&](const Tacline& s) {
      const Tacline l = model.PerspectiveLines[k++];
      if (s.men != men || !in(s.stpt) || !in(s.edpt) || !(l.stpt.x != l.edpt.x || l.stpt.y != l.edpt.y))
        return;
      ++lines;
      for (const ClassRun& r : RunsAlong(l)) EXPECT_STREQ(Name(r.cls), Name(cls)) << s.stpt.x << "," << s.stpt.y << "," << s.stpt.z;
    });
    EXPECT_GE(lines, atLeast);
  }

  static constexpr double kPan = 45;
  static constexpr double kSwing = 0;
  static constexpr std::array<bool, 3> kShown{true, true, true};
  LineModel model;
  std::vector<Wall> walls;
  bool hideLines = false;
  LineSet visible;
  ClassedLines classed;
};

using C = LineClass;

TEST_P(HouseClasses, TheLongSide) {
  // The wall's rectangle: its foot is the ground line; its far side is the
  // building's outline up to the knee brace at 2600, which closes a piece
  // of the eaves in; its top lies between the wall and the roof.
  Expect("wall's foot", MenRight, {0, 0, 0}, {8000, 0, 0}, {C::Ground});
  Expect("wall's far side", MenRight, {8000, 0, 0}, {8000, 0, 3000}, {C::Outline, C::Detail},
         {{8000, 0, 2600}});
  Expect("wall's near side", MenRight, {0, 0, 3000}, {0, 0, 0}, {C::Detail});
  Expect("wall's top", MenRight, {8000, 0, 3000}, {0, 0, 3000}, {C::Detail});
  // The roof: ridge, far slope and far end are the outline; the foot of
  // the roof is the wall's top between the walls' corners.
  Expect("ridge", MenRight, {7600, 0, 4500}, {400, 0, 4500}, {C::Outline});
  Expect("far slope", MenRight, {8400, 0, 3300}, {7600, 0, 4500}, {C::Outline});
  Expect("far end of the eaves", MenRight, {8400, 0, 3000}, {8400, 0, 3300}, {C::Outline});
  // Windows, hoods, the door and its arch, the vents and the round window
  // in the roof: all inside the long side.
  ExpectAllInBox("openings", MenRight, {100, -1, -1}, {7900, 1, 4400}, C::Detail, 60);
}

TEST_P(HouseClasses, TheGableEnd) {
  Expect("wall's foot", MenLeft, {0, 0, 0}, {0, 6000, 0}, {C::Ground});
  Expect("wall's far side", MenLeft, {0, 6000, 0}, {0, 6000, 3000}, {C::Outline});
  Expect("wall's near side, against the long side", MenLeft, {0, 0, 0}, {0, 0, 3000}, {C::Detail});
  // The far slope of the gable: beyond the wall, over the wall's corner
  // (below its top), then the outline up to the ridge.
  Expect("far slope", MenLeft, {0, 6400, 2700}, {0, 3000, 4500}, {C::Detail, C::Outline},
         {{0, 6000 - 1000.0 / 6, 3000}});
  ExpectAllInBox("the sliding window, its arch, the oval window and the attic vent", MenLeft,
                 {-1, 100, -1}, {1, 5900, 4400}, C::Detail, 20);
}

TEST_P(HouseClasses, ThePlan) {
  // The floor's edges under the two walls are the ground line; the rest
  // of the plan lies behind the walls, or in front of them on the ground
  // (the garden path): details.
  Expect("front edge", MenPlan, {0, 0, 0}, {8000, 0, 0}, {C::Ground});
  Expect("side edge", MenPlan, {0, 6000, 0}, {0, 0, 0}, {C::Ground});
  if (!hideLines) {
    Expect("far edge", MenPlan, {8000, 0, 0}, {8000, 6000, 0}, {C::Detail});
    Expect("back edge", MenPlan, {8000, 6000, 0}, {0, 6000, 0}, {C::Detail});
    Expect("inner wall", MenPlan, {5000, 0, 0}, {5000, 6000, 0}, {C::Detail});
  }
  ExpectAllInBox("garden path", MenPlan, {-10000, -4000, -1}, {9000, -10, 1}, C::Detail, 10);
}

INSTANTIATE_TEST_SUITE_P(AllLinesAndHidden, HouseClasses, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HiddenLinesRemoved" : "AllLines"; });

}  // namespace
}  // namespace kavex
