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

// Whether b lies so near the line a-c (within `flat`, or for the rounding
// of doubles) that a-b-c makes no triangle worth having.
bool Flat(Vec2 a, Vec2 b, Vec2 c, double flat) {
  const double twice = std::fabs(Area2(a, b, c));
  return twice <= 1e-12 * Length(b - a) * Length(c - b) || twice <= flat * Length(c - a);
}

// Whether p lies in the triangle a-b-c (counter-clockwise) or on its sides.
bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
  return Area2(a, b, p) >= 0 && Area2(b, c, p) >= 0 && Area2(c, a, p) >= 0;
}

// Whether the segments a-b and c-d cross at a point inside both.
bool Crosses(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const double c1 = Area2(a, b, c), c2 = Area2(a, b, d);
  const double c3 = Area2(c, d, a), c4 = Area2(c, d, b);
  return ((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)) && ((c3 > 0 && c4 < 0) || (c3 < 0 && c4 > 0));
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
        hit = (a.x == x && a.y == pm.y)   ? n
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
                                  std::span<const std::vector<std::uint32_t>> holes, double flat) {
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

  // Clip ears until a triangle is left. A corner that (nearly) lies on the
  // line of its neighbours is no ear: it stays until a triangle with a
  // corner off that line takes it, so that a corner put into an edge is a
  // corner of the triangles there. Only when no ear is left does such a
  // corner go without a triangle.
  int cur = start;
  std::size_t stall = 0;
  const auto remove = [&](int n) {
    const int next = r[n].next;
    r.Unlink(n);
    if (n == start) start = next;
    --count;
    stall = 0;
    return r[n].prev;
  };
  while (count > 3) {
    const int a = r[cur].prev, c = r[cur].next;
    const Vec2 pa = r[a].p, pb = r[cur].p, pc = r[c].p;
    if (pa == pb || pb == pc || pa == pc) {
      cur = remove(cur);  // a repeated corner, or a spike of no width
      continue;
    }
    if (!Flat(pa, pb, pc, flat) && Area2(pa, pb, pc) > 0) {
      // No other corner in the triangle, and no edge across its new side
      // (a corner the same as one of its own, where a hole touches the
      // ring, hides its edges from the first test).
      bool ear = true;
      for (int q = c; q != a && ear; q = r[q].next) {
        const Vec2 pq = r[q].p, pn = r[r[q].next].p;
        ear = !Crosses(pa, pc, pq, pn);
        if (q != c && !(pq == pa || pq == pb || pq == pc)) ear = ear && !InTriangle(pa, pb, pc, pq);
      }
      if (ear) {
        out.push_back(Triangle{r[a].index, r[cur].index, r[c].index});
        cur = remove(cur);
        continue;
      }
    }
    cur = c;
    if (++stall <= count) continue;
    // No ear in a whole round: a flat corner goes; failing that (rounding
    // in a nearly flat ring), a convex corner is clipped all the same, or
    // any corner, so that the work ends.
    int drop = -1, convex = -1;
    int m = cur;
    for (std::size_t k = 0; k < count; ++k, m = r[m].next) {
      const Vec2 qa = r[r[m].prev].p, qb = r[m].p, qc = r[r[m].next].p;
      if (Flat(qa, qb, qc, flat)) {
        drop = m;
        break;
      }
      if (convex < 0 && Area2(qa, qb, qc) > 0) convex = m;
    }
    if (drop < 0 && convex >= 0) {
      out.push_back(Triangle{r[r[convex].prev].index, r[convex].index, r[r[convex].next].index});
      drop = convex;
    }
    cur = remove(drop >= 0 ? drop : cur);
  }
  const int a = r[cur].prev, c = r[cur].next;
  if (Area2(r[a].p, r[cur].p, r[c].p) > 0 && !Flat(r[a].p, r[cur].p, r[c].p, flat))
    out.push_back(Triangle{r[a].index, r[cur].index, r[c].index});
  return out;
}

}  // namespace kavex
