// The program's vectors: one 2-D and one 3-D type, over the real type the
// caller works in (double for the picture and the walls, long double for
// the drawing's own points). Plain aggregates: {x, y} and {x, y, z}.
//
// The record types of the line model and the entity model (cadpt,
// TAcadPoint) keep their layouts; ToVec and ToCadpt / ToAcadPoint (beside
// each record) convert in one line where arithmetic starts and ends.
#pragma once

#include <cmath>

namespace kavex {

template <class T>
struct Vec2T {
  T x = 0;
  T y = 0;

  friend constexpr Vec2T operator+(Vec2T a, Vec2T b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2T operator-(Vec2T a, Vec2T b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2T operator-(Vec2T a) { return {-a.x, -a.y}; }
  friend constexpr Vec2T operator*(Vec2T a, T s) { return {a.x * s, a.y * s}; }
  friend constexpr Vec2T operator*(T s, Vec2T a) { return {s * a.x, s * a.y}; }
  friend constexpr Vec2T operator/(Vec2T a, T s) { return {a.x / s, a.y / s}; }
  constexpr Vec2T& operator+=(Vec2T b) { return *this = *this + b; }
  constexpr Vec2T& operator-=(Vec2T b) { return *this = *this - b; }
  friend constexpr bool operator==(Vec2T a, Vec2T b) = default;
};

template <class T>
struct Vec3T {
  T x = 0;
  T y = 0;
  T z = 0;

  friend constexpr Vec3T operator+(Vec3T a, Vec3T b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3T operator-(Vec3T a, Vec3T b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3T operator-(Vec3T a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vec3T operator*(Vec3T a, T s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3T operator*(T s, Vec3T a) { return {s * a.x, s * a.y, s * a.z}; }
  friend constexpr Vec3T operator/(Vec3T a, T s) { return {a.x / s, a.y / s, a.z / s}; }
  constexpr Vec3T& operator+=(Vec3T b) { return *this = *this + b; }
  constexpr Vec3T& operator-=(Vec3T b) { return *this = *this - b; }
  friend constexpr bool operator==(Vec3T a, Vec3T b) = default;
};

using Vec2 = Vec2T<double>;
using Vec3 = Vec3T<double>;
using Vec2L = Vec2T<long double>;
using Vec3L = Vec3T<long double>;

template <class T>
constexpr T Dot(Vec2T<T> a, Vec2T<T> b) {
  return a.x * b.x + a.y * b.y;
}
template <class T>
constexpr T Dot(Vec3T<T> a, Vec3T<T> b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The z of the 3-D cross product: positive when b turns left of a.
template <class T>
constexpr T Cross(Vec2T<T> a, Vec2T<T> b) {
  return a.x * b.y - a.y * b.x;
}
template <class T>
constexpr Vec3T<T> Cross(Vec3T<T> a, Vec3T<T> b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <class T>
T Length(Vec2T<T> a) {
  return std::sqrt(Dot(a, a));
}
template <class T>
T Length(Vec3T<T> a) {
  return std::sqrt(Dot(a, a));
}

// `a` scaled to length 1; a zero vector stays zero (no division by zero).
template <class T>
Vec2T<T> Normalized(Vec2T<T> a) {
  const T l = Length(a);
  return l > 0 ? a / l : a;
}
template <class T>
Vec3T<T> Normalized(Vec3T<T> a) {
  const T l = Length(a);
  return l > 0 ? a / l : a;
}

// Which side of the line a→b the point p lies on: positive left, negative
// right, zero on it (twice the signed area of the triangle).
template <class T>
constexpr T Orient(Vec2T<T> a, Vec2T<T> b, Vec2T<T> p) {
  return Cross(b - a, p - a);
}

template <class T>
bool IsFinite(Vec2T<T> a) {
  return std::isfinite(a.x) && std::isfinite(a.y);
}
template <class T>
bool IsFinite(Vec3T<T> a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

}  // namespace kavex
