#include "geometry/triangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavex {
namespace {

// The polygon as a ring of nodes linked both ways.
struct Node {
  std::uint32_t index;
  Vec2 p;
  int prev;
  int next;
};

class Ring {
 public:
  explicit Ring(std::span<const Vec2> points) : points_(points) {}

  // A ring of the given corners; returns one of its nodes, -1 when empty.
  int Add(std::span<const std::uint32_t> corners) {
    int first = -1, last = -1;
    for (const std::uint32_t i : corners) {
      if (i >= points_.size()) continue;
      const int n = static_cast<int>(nodes.size());
      nodes.push_back(Node{i, points_[i], last, -1});
      if (first < 0) first = n;
      if (last >= 0) nodes[static_cast<std::size_t>(last)].next = n;
      last = n;
    }
    if (first < 0) return -1;
    nodes[static_cast<std::size_t>(first)].prev = last;
    nodes[static_cast<std::size_t>(last)].next = first;
    return first;
  }

  Node& operator[](int n) { return nodes[static_cast<std::size_t>(n)]; }

  void Unlink(int n) {
    (*this)[(*this)[n].prev].next = (*this)[n].next;
    (*this)[(*this)[n].next].prev = (*this)[n].prev;
  }

  std::vector<Node> nodes;

 private:
  std::span<const Vec2> points_;
};

double Area2(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - a); }

// Whether the turn a-b-c is so slight against its sides that it has no
// area worth a triangle.
bool Flat(Vec2 a, Vec2 b, Vec2 c) {
  return std::fabs(Area2(a, b, c)) <= 1e-12 * Length(b - a) * Length(c - b);
}

// Whether p lies in the triangle a-b-c (counter-clockwise) or on its sides.
bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
  return Area2(a, b, p) >= 0 && Area2(b, c, p) >= 0 && Area2(c, a, p) >= 0;
}

// Joins the hole that holds node `m` (its corner furthest along +x) to the
// ring of node `start` by a bridge from m to a corner the ring sees from m:
// the ring then runs on through the hole and back over the bridge.
void Bridge(Ring& r, int start, int m) {
  const Vec2 pm = r[m].p;
  // The nearest edge that a ray from m toward +x meets.
  double bestX = std::numeric_limits<double>::infinity();
  int hit = -1;
  int n = start;
  do {
    const Vec2 a = r[n].p, b = r[r[n].next].p;
    if ((a.y <= pm.y && pm.y <= b.y) || (b.y <= pm.y && pm.y <= a.y)) {
      double x;
      if (a.y == b.y) {
        x = std::min(a.x, b.x);
        if (x < pm.x) x = std::max(a.x, b.x);
      } else {
        x = a.x + (pm.y - a.y) / (b.y - a.y) * (b.x - a.x);
      }
      if (x >= pm.x && x < bestX) {
        bestX = x;
        // The end of the edge further along +x (or the one the ray hits).
        hit = (a.x == x && a.y == pm.y) ? n
              : (b.x == x && b.y == pm.y) ? r[n].next
              : (a.x > b.x ? n : r[n].next);
      }
    }
    n = r[n].next;
  } while (n != start);
  if (hit < 0) return;  // not inside the ring: left out
  int to = hit;
  const Vec2 ip{bestX, pm.y};
  const Vec2 ph = r[hit].p;
  if (!(ph == ip)) {
    // A reflex corner inside the triangle m, i, p would hide p: take the
    // one of them at the least angle from the ray.
    double bestTan = std::numeric_limits<double>::infinity();
    n = start;
    do {
      const Vec2 q = r[n].p;
      const Vec2 prev = r[r[n].prev].p, next = r[r[n].next].p;
      const bool reflex = Area2(prev, q, next) <= 0;
      if (n != hit && reflex && q.x >= pm.x) {
        const bool inside = pm.y < ph.y ? InTriangle(pm, ip, ph, q) : InTriangle(pm, ph, ip, q);
        if (inside && !(q == pm)) {
          const double t = std::fabs(q.y - pm.y) / std::max(q.x - pm.x, 1e-300);
          if (t < bestTan || (t == bestTan && q.x < r[to].p.x)) {
            bestTan = t;
            to = n;
          }
        }
      }
      n = r[n].next;
    } while (n != start);
  }
  // to -> m -> (round the hole) -> m' -> to' -> what followed `to`.
  const int after = r[to].next;
  const int mPrev = r[m].prev;
  r[to].next = m;
  r[m].prev = to;
  const int m2 = static_cast<int>(r.nodes.size());
  r.nodes.push_back(Node{r[m].index, r[m].p, mPrev, -1});
  r[mPrev].next = m2;
  const int to2 = static_cast<int>(r.nodes.size());
  r.nodes.push_back(Node{r[to].index, r[to].p, m2, after});
  r[m2].next = to2;
  r[after].prev = to2;
}

}  // namespace

std::vector<Triangle> Triangulate(std::span<const Vec2> points,
                                  std::span<const std::uint32_t> outer,
                                  std::span<const std::vector<std::uint32_t>> holes) {
  std::vector<Triangle> out;
  if (outer.size() < 3) return out;
  Ring r(points);
  int start = r.Add(outer);
  if (start < 0) return out;

  // The holes, furthest along +x first, each bridged to the ring.
  std::vector<int> holeStarts;
  for (const auto& h : holes) {
    if (h.size() < 3) continue;
    int s = r.Add(h);
    if (s < 0) continue;
    int best = s, n = s;
    do {
      if (r[n].p.x > r[best].p.x || (r[n].p.x == r[best].p.x && r[n].p.y < r[best].p.y)) best = n;
      n = r[n].next;
    } while (n != s);
    holeStarts.push_back(best);
  }
  std::sort(holeStarts.begin(), holeStarts.end(),
            [&](int a, int b) { return r[a].p.x > r[b].p.x; });
  for (const int m : holeStarts) Bridge(r, start, m);

  std::size_t count = 0;
  int n = start;
  do {
    ++count;
    n = r[n].next;
  } while (n != start);

  // Clip ears until a triangle is left. A corner on the line of its
  // neighbours goes without a triangle.
  int cur = start;
  std::size_t stall = 0;
  while (count > 3) {
    const int a = r[cur].prev, c = r[cur].next;
    const Vec2 pa = r[a].p, pb = r[cur].p, pc = r[c].p;
    bool clip = false, emit = false;
    if (pa == pb || pb == pc || Flat(pa, pb, pc)) {
      clip = true;
    } else if (Area2(pa, pb, pc) > 0) {
      clip = emit = true;
      for (int q = r[c].next; q != a; q = r[q].next) {
        const Vec2 pq = r[q].p;
        if (pq == pa || pq == pb || pq == pc) continue;
        if (InTriangle(pa, pb, pc, pq)) {
          clip = emit = false;
          break;
        }
      }
    }
    if (!clip && stall > count) {
      // No ear in a whole round (rounding in a nearly flat ring): the
      // convex corner is clipped all the same so that the work ends.
      clip = emit = Area2(pa, pb, pc) > 0;
      if (stall > 2 * count) clip = true, emit = false;
    }
    if (clip) {
      if (emit) out.push_back(Triangle{r[a].index, r[cur].index, r[c].index});
      r.Unlink(cur);
      if (cur == start) start = c;
      --count;
      cur = a;
      stall = 0;
    } else {
      cur = c;
      ++stall;
    }
  }
  const int a = r[cur].prev, c = r[cur].next;
  if (Area2(r[a].p, r[cur].p, r[c].p) > 0 && !Flat(r[a].p, r[cur].p, r[c].p))
    out.push_back(Triangle{r[a].index, r[cur].index, r[c].index});
  return out;
}

}  // namespace kavex
