// The building's mass (BuildMass) and the views' lines carried onto it
// (CarryDetails): the bundled sample house as samples/views.tsv places it,
// and a house of 100,000 segments whose views are mostly details (a grid
// of windows on each elevation, rooms in the plan) inside simple outlines.
// With ../shared, also the largest surveyed building (ota-03: 228 m long,
// 777 lines, 265 faces).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "dxf/dxf_reader.h"
#include "engine/hidden_surfaces.h"
#include "engine/mass.h"
#include "engine/mass_details.h"
#include "geometry/point_text.h"
#include "tools/cadstub/sample_views.h"
#include "ui/view_placement.h"

namespace {

using kavex::cadpt;
using kavex::Men;
using kavex::ThreeViews;

void Place(ThreeViews& views, Men men, const std::filesystem::path& file, cadpt base, double d) {
  kavex::DxfModel dxf;
  kavex::ReadDxfFile(dxf, file);
  kavex::LineSet drawn;
  kavex::DrawView(dxf, men, drawn);
  kavex::LineSet& set = views[kavex::Index(men)].Lines;
  kavex::PlaceDrawnView(set, set.size(), std::move(drawn), base, d);
}

ThreeViews SampleHouse() {
  ThreeViews views;
  const std::filesystem::path dir = std::filesystem::path(KAVEX_SOURCE_DIR) / "samples";
  for (const kavex::SampleView& v : kavex::ReadSampleViews(dir)) {
    const Men men = v.view == "right"  ? kavex::MenRight
                    : v.view == "left" ? kavex::MenLeft
                                       : kavex::MenPlan;
    kavex::TAcadPoint base;
    kavex::ParseAcadPoint(v.base, base, '.');
    Place(views, men, dir / v.file, kavex::ToCadpt(base), std::stod(v.distance));
  }
  return views;
}

// A gable house 24,000 x 12,000, walls 9,000, ridge 12,000 along x: the
// outlines, the eaves and the ridge, then windows of six segments on a
// grid of each elevation's walls (two fifths of the segments on the long
// side, one fifth on the gable end) and rooms of four in the plan.
ThreeViews DetailedHouse(std::size_t segments) {
  ThreeViews v;
  const auto add = [&](Men men, double u0, double v0, double u1, double v1) {
    const auto at = [men](double u, double w) {
      return men == kavex::MenRight  ? cadpt{u, 0, w}
             : men == kavex::MenLeft ? cadpt{0, u, w}
                                     : cadpt{u, w, 0};
    };
    v[kavex::Index(men)].Lines.push_back(kavex::Tacline{at(u0, v0), at(u1, v1), men});
  };
  const auto rect = [&](Men men, double u0, double v0, double u1, double v1) {
    add(men, u0, v0, u1, v0);
    add(men, u1, v0, u1, v1);
    add(men, u1, v1, u0, v1);
    add(men, u0, v1, u0, v0);
  };
  rect(kavex::MenRight, 0, 0, 24000, 12000);
  add(kavex::MenRight, 0, 9000, 24000, 9000);
  add(kavex::MenLeft, 0, 0, 12000, 0);
  add(kavex::MenLeft, 12000, 0, 12000, 9000);
  add(kavex::MenLeft, 12000, 9000, 6000, 12000);
  add(kavex::MenLeft, 6000, 12000, 0, 9000);
  add(kavex::MenLeft, 0, 9000, 0, 0);
  rect(kavex::MenPlan, 0, 0, 24000, 12000);
  add(kavex::MenPlan, 0, 6000, 24000, 6000);
  const auto windows = [&](Men men, double width, std::size_t n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n) / 6)));
    const double cu = width / side, cv = 9000.0 / side;
    for (int i = 0; i < side; ++i) {
      for (int j = 0; j < side && v[kavex::Index(men)].Lines.size() + 6 <= n; ++j) {
        const double u0 = i * cu + cu * 0.2, u1 = i * cu + cu * 0.8;
        const double v0 = j * cv + cv * 0.2, v1 = j * cv + cv * 0.8;
        rect(men, u0, v0, u1, v1);
        add(men, (u0 + u1) / 2, v0, (u0 + u1) / 2, v1);
        add(men, u0, (v0 + v1) / 2, u1, (v0 + v1) / 2);
      }
    }
  };
  windows(kavex::MenRight, 24000, segments * 2 / 5);
  windows(kavex::MenLeft, 12000, segments / 5);
  const std::size_t rest = segments - v[0].Lines.size() - v[1].Lines.size();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rest) / 8)));
  const double cw = 24000.0 / (2 * side), ch = 12000.0 / side;
  for (int i = 0; i < 2 * side; ++i) {
    for (int j = 0; j < side && v[2].Lines.size() + 4 <= rest; ++j)
      rect(kavex::MenPlan, i * cw + cw * 0.1, j * ch + ch * 0.1, (i + 1) * cw - cw * 0.1,
           (j + 1) * ch - ch * 0.1);
  }
  return v;
}

const ThreeViews& Scene(int scene) {
  static const ThreeViews house = SampleHouse();
  static const ThreeViews detailed = DetailedHouse(100'000);
  return scene == 0 ? house : detailed;
}

void Label(benchmark::State& state, const ThreeViews& views, const kavex::MassResult& r) {
  std::size_t lines = 0;
  for (const auto& v : views) lines += v.Lines.size();
  state.counters["segments"] = static_cast<double>(lines);
  state.counters["faces"] = static_cast<double>(r.mass.faces.size());
  state.SetLabel(r.Ok() ? "ok" : "no mass");
}

// scene 0: the sample house; 1: the house of 100,000 segments.
void BM_Mass(benchmark::State& state) {
  const ThreeViews& views = Scene(static_cast<int>(state.range(0)));
  kavex::MassResult r;
  for (auto _ : state) {
    r = kavex::BuildMass(views);
    benchmark::DoNotOptimize(r.mass.faces.data());
  }
  Label(state, views, r);
}
BENCHMARK(BM_Mass)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CarryDetails(benchmark::State& state) {
  const ThreeViews& views = Scene(static_cast<int>(state.range(0)));
  const kavex::MassResult r = kavex::BuildMass(views);
  kavex::LineSet pieces;
  for (auto _ : state) {
    pieces = kavex::CarryDetails(r.mass, views);
    benchmark::DoNotOptimize(pieces.data());
  }
  Label(state, views, r);
  state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_CarryDetails)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The part of BM_Mass that finds the three views' outlines (OuterOutlines),
// and the rest: the faces from the outlines.
void BM_MassOutlines(benchmark::State& state) {
  const ThreeViews& views = Scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const Men men : kavex::kAllMen) {
      kavex::Outlines o = kavex::MassOutlines(views[kavex::Index(men)].Lines, men);
      benchmark::DoNotOptimize(o.outlines.data());
    }
  }
}
BENCHMARK(BM_MassOutlines)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MassFromOutlines(benchmark::State& state) {
  const ThreeViews& views = Scene(static_cast<int>(state.range(0)));
  std::array<kavex::Outlines, 3> outlines;
  for (const Men men : kavex::kAllMen)
    outlines[kavex::Index(men)] = kavex::MassOutlines(views[kavex::Index(men)].Lines, men);
  kavex::MassResult r;
  for (auto _ : state) {
    r = kavex::BuildMass(outlines);
    benchmark::DoNotOptimize(r.mass.faces.data());
  }
  Label(state, views, r);
}
BENCHMARK(BM_MassFromOutlines)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a change of the views costs the window: the mass and its lines.
void BM_MassAndDetails(benchmark::State& state) {
  const ThreeViews& views = Scene(static_cast<int>(state.range(0)));
  kavex::MassResult r;
  for (auto _ : state) {
    r = kavex::BuildMass(views);
    kavex::LineSet pieces = kavex::CarryDetails(r.mass, views);
    benchmark::DoNotOptimize(pieces.data());
  }
  Label(state, views, r);
}
BENCHMARK(BM_MassAndDetails)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The solid picture (立体): a redraw after the camera moved, the mass and
// its lines found in the cache (the views' lines hashed to tell), the
// scene projected and its hidden surfaces removed; the camera steps
// between two places so that each redraw works afresh.
void BM_SolidRedraw(benchmark::State& state) {
  kavex::LineModel model;
  model.Views = Scene(static_cast<int>(state.range(0)));
  kavex::SolidPicture picture;
  const std::array<bool, 3> shown{true, true, true};
  if (!picture.Make(model, false, 45, 0, shown)) {
    state.SkipWithError("no mass");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    model.CameraX = step % 2 == 0 ? -25000 : -26000;
    ++step;
    picture.Make(model, false, 45, 0, shown);
    benchmark::DoNotOptimize(picture.Visible().data());
  }
  Label(state, model.Views, picture.Built(model.Views).result);
  state.counters["scene"] = static_cast<double>(picture.Scene().InputCount());
  state.counters["visible"] = static_cast<double>(picture.Visible().size());
}
BENCHMARK(BM_SolidRedraw)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same from nothing, as after a change of the views: the mass, its
// edges and faces, the lines carried onto it, then the redraw.
void BM_SolidFromScratch(benchmark::State& state) {
  kavex::LineModel model;
  model.Views = Scene(static_cast<int>(state.range(0)));
  const std::array<bool, 3> shown{true, true, true};
  std::size_t visible = 0;
  for (auto _ : state) {
    kavex::SolidPicture picture;
    picture.Make(model, false, 45, 0, shown);
    visible = picture.Visible().size();
    benchmark::DoNotOptimize(picture.Visible().data());
  }
  state.counters["visible"] = static_cast<double>(visible);
}
BENCHMARK(BM_SolidFromScratch)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MassSurveyed(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::path(KAVEX_SHARED_DIR) / "buildings" / "plateau";
  if (!std::filesystem::is_directory(dir)) {
    state.SkipWithError("no ../shared/buildings/plateau");
    return;
  }
  ThreeViews views;
  Place(views, kavex::MenRight, dir / "ota-03-front.dxf", {}, 0);
  Place(views, kavex::MenLeft, dir / "ota-03-side.dxf", {}, 0);
  Place(views, kavex::MenPlan, dir / "ota-03-plan.dxf", {}, 0);
  kavex::MassResult r;
  for (auto _ : state) {
    r = kavex::BuildMass(views);
    benchmark::DoNotOptimize(r.mass.faces.data());
  }
  Label(state, views, r);
}
BENCHMARK(BM_MassSurveyed)->Unit(benchmark::kMillisecond);

}  // namespace
