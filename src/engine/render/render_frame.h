#pragma once
// One frame's worth of what to draw, gathered from the world on the CPU: cameras in drawing
// order, mesh instances, lines and the scene's lighting. The GL passes consume it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/render_mesh.h"
#include "platform/render.h"

namespace ark {

struct DrawInstance {
  const MeshData* mesh = nullptr;
  const MeshData* farMesh = nullptr;  // fewer triangles, for where it looks small
  Mat4 model{1};
  Color color;
  bool castShadows = true;
  Vec3 center{0, 0, 0};  // world bounding sphere
  float radius = 0;
  int layer = 0;
};

struct LineStrip {
  std::vector<Vec3> points;  // world space
  float width = 0.5f;
  Color color;
  int layer = 0;
};

struct SceneLighting {
  Vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels, normalized
  Vec3 color{0.55f, 0.53f, 0.5f};     // colour times intensity
  Vec3 ambient{0.62f, 0.66f, 0.74f};
  bool shadows = false;
  float shadowStrength = 0.55f;
  bool fog = false;
  Vec3 fogColor{0.8f, 0.88f, 0.95f};
  float fogStart = 80, fogEnd = 400;
};

struct RenderFrame {
  std::vector<const Camera*> cameras;  // by depth, lowest first
  std::vector<DrawInstance> instances;
  std::vector<LineStrip> lines;
  SceneLighting lighting;
};

/// Gathers frames; keeps the road meshes it built between frames.
class FrameCollector {
 public:
  void Collect(const World& world, RenderFrame& frame);

 private:
  const MeshData* MeshOf(const MeshRenderer& renderer);

  std::map<std::string, MeshData> roads_;
  std::set<std::string> reported_;  // unknown mesh names already logged
};

/// True when a sphere lies at least partly inside the frustum of `view_projection`.
bool SphereInFrustum(const Mat4& view_projection, Vec3 center, float radius);

}  // namespace ark
