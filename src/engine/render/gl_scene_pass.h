#pragma once
// Draws the 3D scene for one camera: shadow map from the sun, opaque meshes (one instanced
// draw per mesh), lines, then see-through meshes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_mesh_cache.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_targets.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_quality.h"

namespace ark {

struct GlViewport {
  int x = 0, y = 0, width = 1, height = 1;
};

class GlScenePass {
 public:
  /// How big things look: objects smaller than a pixel are not drawn.
  struct Detail {
    Vec3 eye{0, 0, 0};
    float pixels_per_unit = 0;  // at unit distance, or everywhere when orthographic; 0 = off
    bool orthographic = false;
    float fogEnd = 0;  // beyond it everything is fog colour; 0 = no fog
  };

  GlScenePass() = default;
  GlScenePass(const GlScenePass&) = delete;
  GlScenePass& operator=(const GlScenePass&) = delete;
  ~GlScenePass();

  bool Init(std::string& error);
  /// Draws into the bound framebuffer's `viewport`; shadows when `quality` has them and
  /// `shadows` allows.
  void Draw(const RenderFrame& frame, const Camera& camera, const GlViewport& viewport,
            const QualityProfile& quality, bool shadows);

 private:
  struct Group {
    const MeshData* mesh;
    std::size_t first;
    std::size_t count;
    bool transparent;
    float nearest;  // distance of its nearest copy's surface
  };
  /// Viewport, clearing and the depth, culling and blending state of a camera's pass.
  void Begin(const Camera& camera, const GlViewport& viewport);
  void Gather(const RenderFrame& frame, const Mat4& view_projection, int layers, bool casters_only,
              const Detail& detail);
  void DrawGroups(bool transparent);
  bool RenderShadows(const RenderFrame& frame, const Camera& camera, const QualityProfile& quality,
                     Mat4& shadow_matrix);
  void DrawLines(const RenderFrame& frame, const Camera& camera, const Mat4& view_projection);
  void SetLighting(GlProgram& program, const SceneLighting& lighting, const Camera& camera,
                   const QualityProfile& quality);

  /// The scene program for this combination, built on first use; nullptr (logged once) when
  /// it does not compile.
  GlProgram* SceneProgram(bool shadows, bool soft, bool fog);

  std::map<int, std::unique_ptr<GlProgram>> scene_;  // by variant bits
  GlProgram shadow_, unlit_;
  GlMeshCache meshes_;
  GlShadowMap shadow_map_;
  GLuint line_vao_ = 0, line_vbo_ = 0;
  std::vector<GlInstance> instances_;
  std::vector<Group> groups_;
  struct Pick {
    std::size_t index;  // into the frame's instances
    const MeshData* mesh;
    bool transparent;
    float distance;  // from the eye to its bounding sphere
  };
  std::vector<Pick> picks_;
  std::vector<MeshVertex> line_vertices_;
};

}  // namespace ark
