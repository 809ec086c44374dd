/*
 * Gathers what a world shows into a RenderFrame: cameras in drawing order, mesh instances with
 * world-space bounding spheres, lines, and lighting. Collect empties the lists and refills them,
 * resolving each renderer's mesh through MeshOf. The frame holds plain pointers to cameras and
 * meshes, so it must not outlive them. SphereInFrustum is the matching visibility test for those
 * spheres.
 */
#include "engine/render/render_frame.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {
namespace {

Vec3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

// The columns of the matrix are the scaled axes, so their lengths are the scale factors.
float MaxScale(const Mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

void CollectLighting(const World& world, SceneLighting& lighting) {
  lighting = SceneLighting{};
  const Light* sun = nullptr;
  // Only the first live light counts, and likewise the first fog below.
  world.ForEachLive<Light>([&](const Light& light) {
    if (!sun) sun = &light;
  });
  if (sun) {
    lighting.direction = glm::normalize(sun->transform().forward());
    lighting.color = Rgb(sun->color) * std::max(sun->intensity, 0.0f);
    lighting.ambient = Rgb(sun->ambientColor);
    lighting.shadows = sun->shadows;
    lighting.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
  } else {
    // The shader's dot product with the normal needs a unit vector, so the default direction is
    // normalized too.
    lighting.direction = glm::normalize(lighting.direction);
  }
  const Fog* fog = nullptr;
  world.ForEachLive<Fog>([&](const Fog& f) {
    if (!fog) fog = &f;
  });
  if (fog) {
    lighting.fog = true;
    lighting.fogColor = Rgb(fog->color);
    lighting.fogStart = fog->startDistance;
    // Keeps the span above zero, since the scene shader divides by it: start 50 and end 50 give an
    // end of 50.01.
    lighting.fogEnd = std::max(fog->endDistance, fog->startDistance + 0.01f);
  }
}

}  // namespace

// Roads are built once per distinct path and width and then found again by key. Draw instances
// keep the returned pointer, so an entry must stay in place while a frame refers to it.
const MeshData* FrameCollector::MeshOf(const MeshRenderer& renderer) {
  if (renderer.mesh == "road") {
    std::string key = RoadKey(renderer.path, renderer.width);
    auto it = roads_.find(key);
    if (it == roads_.end())
      it = roads_.emplace(key, BuildRoad(renderer.path, renderer.width)).first;
    it->second.name = it->first;
    return &it->second;
  }
  if (const MeshData* mesh = FindMesh(renderer.mesh)) return mesh;
  // The insertion succeeds only the first time, so each unknown name is logged once rather than
  // every frame.
  if (reported_.insert(renderer.mesh).second)
    renderer.LogError("unknown mesh '" + renderer.mesh + "'; objects with it are not drawn.");
  return nullptr;
}

void FrameCollector::Collect(const World& world, RenderFrame& frame) {
  frame.cameras.clear();
  frame.instances.clear();
  frame.lines.clear();
  world.ForEachLive<Camera>([&](const Camera& c) { frame.cameras.push_back(&c); });
  // Lower depths come first, so higher ones are drawn over them. The stable sort keeps the world's
  // order among equal depths.
  std::stable_sort(frame.cameras.begin(), frame.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  world.ForEachLive<MeshRenderer>([&](const MeshRenderer& r) {
    const MeshData* mesh = MeshOf(r);
    if (!mesh || mesh->vertices.empty()) return;
    DrawInstance d;
    d.mesh = mesh;
    d.farMesh = r.mesh == "road" ? mesh : FindMesh(r.mesh, true);
    d.model = r.transform().localToWorldMatrix();
    d.color = r.color;
    d.castShadows = r.castShadows;
    d.center = Vec3(d.model * glm::vec4(mesh->center(), 1));
    // The largest axis scale keeps the sphere around a stretched mesh: radius 0.5 at scale (1, 3,
    // 2) becomes 1.5.
    d.radius = mesh->radius * MaxScale(d.model);
    d.layer = r.gameObject().layer();
    frame.instances.push_back(d);
  });
  world.ForEachLive<LineRenderer>([&](const LineRenderer& l) {
    if (l.positions.size() < 2) return;
    LineStrip strip{l.positions, l.width, l.color, l.gameObject().layer()};
    // Local points are moved into world space here; the width is passed on unscaled.
    if (!l.useWorldSpace)
      for (Vec3& p : strip.points) p = l.transform().TransformPoint(p);
    frame.lines.push_back(std::move(strip));
  });
  CollectLighting(world, frame.lighting);
}

bool SphereInFrustum(const Mat4& m, Vec3 center, float radius) {
  // GLM stores columns, so transposing makes t[i] a row of the matrix. The last row plus or minus
  // another row is a clip plane whose inner side is positive.
  const glm::mat4 t = glm::transpose(m);
  const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                               t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (const glm::vec4& p : planes) {
    const float length = glm::length(Vec3(p));
    // Dividing by the length gives a distance in world units. With radius 2, a centre 1.5 outside
    // is kept and one 2.5 outside is rejected. A sphere just outside a corner may still pass,
    // which costs a draw but hides nothing.
    if (length > 0 && (glm::dot(Vec3(p), center) + p.w) / length < -radius) return false;
  }
  return true;
}

}  // namespace ark
