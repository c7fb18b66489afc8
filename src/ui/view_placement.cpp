#include "ui/view_placement.h"

#include "dxf/dxf_lists.h"
#include "engine/projection.h"

namespace kavex {
namespace {

cadpt Place(const cadpt& p, Men men, const cadpt& origin, double d) {
  const double u = p.x - origin.x;
  const double v = p.y - origin.y;
  const double w = p.z - origin.z;
  switch (men) {
    case MenRight: return cadpt{u, d - w, v};
    case MenLeft: return cadpt{d - w, -u, v};
    default: return cadpt{u, v, w + d};
  }
}

// Keeps each segment it is handed, in drawing coordinates.
class Keeper final : public SegmentSink {
 public:
  Keeper(LineSet& set, Men men, std::size_t& nonFinite)
      : set_(set), men_(men), nonFinite_(nonFinite) {}

  // Room for all of them at once: a view of millions of segments is not
  // copied again and again as it grows.
  void Expect(std::size_t segments) override {
    if (set_.capacity() - set_.size() >= segments) return;
    LineSet room;
    room.reserve(set_.size() + segments);
    AdviseLargePages(room.data(), room.capacity() * sizeof(Tacline));
    room.insert(room.end(), set_.begin(), set_.end());
    set_.swap(room);
  }

  void Take(const SegmentSource&, std::span<const Segment> segments) override {
    for (const Segment& s : segments) Add(s.st, s.ed);
  }
  void TakeChain(const SegmentSource&, std::span<const TAcadPoint> chain) override {
    cadpt from = ToCadpt(chain.front());
    for (std::size_t k = 1; k < chain.size(); ++k) {
      const cadpt to = ToCadpt(chain[k]);
      Keep(from, to);
      from = to;
    }
  }
  void Add(const TAcadPoint& st, const TAcadPoint& ed) { Keep(ToCadpt(st), ToCadpt(ed)); }

 private:
  void Keep(const cadpt& st, const cadpt& ed) {
    const Tacline line{st, ed, men_};
    if (IsFiniteLine(line)) {
      set_.push_back(line);
    } else {
      ++nonFinite_;
    }
  }

  LineSet& set_;
  Men men_;
  std::size_t& nonFinite_;  // segments left out
};

}  // namespace

CaptureDrawReport DrawView(const DxfModel& dxf, Men men, LineSet& drawn) {
  drawn.reserve(drawn.size() + dxf.EntLines.size());
  std::size_t nonFinite = 0;
  Keeper keeper(drawn, men, nonFinite);
  for (const TAcadLineBlk& l : dxf.EntLines) keeper.Add(l.st, l.ed);
  CaptureDrawReport report = DrawCaptureSegments(dxf, keeper);
  report.nonFinite = nonFinite;
  if (report.tooMany) LineSet().swap(drawn);
  return report;
}

void PlaceDrawnView(LineSet& set, std::size_t keep, LineSet&& drawn, const cadpt& origin,
                    double d) {
  for (Tacline& t : drawn) {
    t.stpt = Place(t.stpt, static_cast<Men>(t.men), origin, d);
    t.edpt = Place(t.edpt, static_cast<Men>(t.men), origin, d);
  }
  // The set may have been emptied while the capture ran: never keep more
  // than it holds, so that no blank segments appear in front.
  // Built whole beside the set before it takes its place: a failure (no
  // memory) leaves the set as it was.
  if (keep > set.size()) keep = set.size();
  if (keep > 0) {
    LineSet placed;
    placed.reserve(keep + drawn.size());
    placed.assign(set.begin(), set.begin() + static_cast<std::ptrdiff_t>(keep));
    placed.insert(placed.end(), drawn.begin(), drawn.end());
    drawn.swap(placed);
  }
  set.swap(drawn);
  LineSet().swap(drawn);
}

void PlaceView(LineSet& set, std::size_t keep, const std::vector<TAcadLineBlk>& lines,
               Men men, const cadpt& origin, double d) {
  if (keep > set.size()) keep = set.size();
  set.resize(keep + lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Tacline& t = set[keep + i];
    t.stpt = Place(ToCadpt(lines[i].st), men, origin, d);
    t.edpt = Place(ToCadpt(lines[i].ed), men, origin, d);
    t.men = men;
  }
}

}  // namespace kavex
