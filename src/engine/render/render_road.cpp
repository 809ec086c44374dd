/*
 * Turns a path into a road mesh with painted lines. Sides gives each point one sideways vector,
 * and Band stretches a quad between the vectors of two points. Neighbouring segments share the
 * vector at their joint, so their strips meet without a gap.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/render_mesh.h"

namespace ark {
namespace {

constexpr Color kAsphalt{0.36f, 0.37f, 0.40f, 1};
constexpr Color kPaint = Fixed(0.96f, 0.96f, 0.92f);
constexpr float kLine = 0.16f;   // painted line width [m]
constexpr float kLift = 0.012f;  // paint above the asphalt, against depth fighting [m]
constexpr float kDash = 2.0f, kGap = 2.5f;

// Height is dropped so that the road stays level across on slopes. A vertical or zero-length
// direction has no flat part and falls back to kVecRight.
Vec3 Right(Vec3 direction) {
  const Vec3 flat{direction.x, 0, direction.z};
  const float length = glm::length(flat);
  return length > 1e-6f ? glm::cross(kVecUp, flat / length) : kVecRight;
}

// Per point: the sideways offset of a unit half-width, mitred at the joints.
std::vector<Vec3> Sides(const std::vector<Vec3>& path) {
  std::vector<Vec3> sides(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Reads path[1] for the first point, so the path needs two points; BuildRoad checks that.
    const Vec3 in = i > 0 ? path[i] - path[i - 1] : path[1] - path[0];
    const Vec3 out = i + 1 < path.size() ? path[i + 1] - path[i] : in;
    const Vec3 a = Right(in), b = Right(out);
    // On a full U-turn a and b cancel out, and normalising their sum would give NaN.
    const Vec3 mid = glm::length(a + b) > 1e-6f ? glm::normalize(a + b) : a;
    // Lengthening the offset at a bend keeps the road's width: a 90 degree turn gives 1 / 0.707 =
    // 1.41. The 0.35 floor caps sharp spikes at about 2.86.
    sides[i] = mid / std::max(glm::dot(mid, b), 0.35f);
  }
  return sides;
}

// A band between offsets `from` and `to` across the road, lifted by `lift`.
void Band(MeshBuilder& b, Vec3 p0, Vec3 s0, Vec3 p1, Vec3 s1, float from, float to, float lift,
          Color color) {
  const Vec3 up{0, lift, 0};
  // Faces up only while `from` is less than `to`.
  b.Quad(p0 + s0 * from + up, p1 + s1 * from + up, p1 + s1 * to + up, p0 + s0 * to + up, color);
}

void Dashes(MeshBuilder& b, const std::vector<Vec3>& path, const std::vector<Vec3>& sides) {
  float phase = 0;  // distance into the current dash-and-gap period
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const float length = glm::distance(path[i], path[i + 1]);
    float at = 0;
    while (at < length) {
      const bool in_dash = phase < kDash;
      // Stops at the segment's end or the next dash or gap boundary. A 3 m segment gets a 2 m dash
      // and 1 m of gap, and the next one starts with the remaining 1.5 m of gap.
      const float step = std::min(length - at, (in_dash ? kDash : kDash + kGap) - phase);
      if (in_dash && step > 1e-4f) {
        const float t0 = at / length, t1 = (at + step) / length;
        const Vec3 p0 = glm::mix(path[i], path[i + 1], t0), p1 = glm::mix(path[i], path[i + 1], t1);
        const Vec3 s0 = glm::mix(sides[i], sides[i + 1], t0),
                   s1 = glm::mix(sides[i], sides[i + 1], t1);
        Band(b, p0, s0, p1, s1, -kLine * 0.5f, kLine * 0.5f, kLift, kPaint);
      }
      at += step;
      phase = std::fmod(phase + step, kDash + kGap);
    }
  }
}

}  // namespace

MeshData BuildRoad(const std::vector<Vec3>& path, float width) {
  MeshBuilder b("road");
  if (path.size() < 2 || width <= 0) return b.Build(false);
  const std::vector<Vec3> sides = Sides(path);
  const float half = width * 0.5f, edge = half - 0.35f;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const Vec3 p0 = path[i], p1 = path[i + 1], s0 = sides[i], s1 = sides[i + 1];
    Band(b, p0, s0, p1, s1, -half, half, 0, kAsphalt);
    // Skips edge lines on roads up to 1.02 m wide. At width 8 they run from 3.65 to 3.81 of the
    // half-width 4.
    if (edge > kLine) {
      Band(b, p0, s0, p1, s1, -edge - kLine, -edge, kLift, kPaint);
      Band(b, p0, s0, p1, s1, edge, edge + kLine, kLift, kPaint);
    }
  }
  Dashes(b, path, sides);
  return b.Build(false);
}

std::string RoadKey(const std::vector<Vec3>& path, float width) {
  std::string key = "road:" + std::to_string(width);
  char point[64];
  for (Vec3 p : path) {
    // Coordinates are rounded to a millimetre, so paths that differ by less can share a key.
    std::snprintf(point, sizeof point, ";%.3f,%.3f,%.3f", p.x, p.y, p.z);
    key += point;
  }
  return key;
}

}  // namespace ark
