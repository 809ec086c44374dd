/*
 * Draws one camera's view of a frame: shadow map first, then opaque meshes, line strips and
 * see-through meshes. For both the shadow and the main view, instances are culled, sorted and
 * grouped by mesh, then uploaded and drawn with one instanced call per group. The two views share
 * the same lists and instance buffer, so the draws of one must be issued before the next is
 * gathered. Scene shader variants are built on first use and kept.
 */
#include "engine/render/gl_scene_pass.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "engine/render/gl_shaders.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace ark {
namespace {

constexpr GLint kShadowUnit = 3;
constexpr float kMinimumPixels = 0.75f;  // smaller objects are skipped [Units: px of radius]
constexpr float kFarPixels = 40;         // smaller ones use their far version

// Works out how many pixels one unit covers, at distance 1 for a perspective camera. At 1080
// pixels high and a 90 degree field of view that is 540, so a radius of 1 at distance 100 covers
// 5.4 pixels and takes the far mesh; beyond 720 it is skipped. Orthographic size does not depend
// on distance, and fog culling is off there.
GlScenePass::Detail DetailOf(const Camera& camera, const GlViewport& vp,
                             const SceneLighting& lighting) {
  const float half_height = static_cast<float>(vp.height) * 0.5f;
  if (camera.orthographic)
    return {{0, 0, 0}, half_height / std::max(camera.orthographicSize, 1e-3f), true, 0};
  const float tangent = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  return {camera.transform().position(), half_height / tangent, false,
          lighting.fog ? lighting.fogEnd : 0};
}

// Fits an orthographic box around a sphere ahead of the camera. For a distance of 100 the centre
// lies 45 ahead and the radius is 60, so along the view it covers from 15 behind the camera to 105
// ahead.
Mat4 LightViewProjection(const SceneLighting& lighting, const Camera& camera, float distance,
                         int texels) {
  const Transform& t = camera.transform();
  const float radius = distance * 0.6f;
  const Vec3 center = t.position() + t.forward() * (distance * 0.45f);
  const Vec3 dir = lighting.direction;
  // lookAt breaks down when the up vector is parallel to the view direction, so a nearly vertical
  // light uses another one.
  const Vec3 up = std::abs(dir.y) > 0.99f ? kVecForward : kVecUp;
  const float reach = radius + 200;  // casters up to this far toward the sun
  const Mat4 view = glm::lookAt(center - dir * reach, center, up);
  Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, reach + radius);
  // Snap to whole texels so shadow edges do not crawl as the camera moves.
  glm::vec4 origin =
      projection * view * glm::vec4(0, 0, 0, 1) * (static_cast<float>(texels) * 0.5f);
  // `origin` is the world origin measured in texels, and clip space spans 2 units over all texels,
  // hence the 2 / texels on the way back. At 2048 texels, 100.3 rounds to 100 and shifts the
  // projection by about -0.0003. The projection is orthographic, so every point shifts equally.
  const glm::vec4 snapped = glm::round(origin);
  projection[3][0] += (snapped.x - origin.x) * 2.0f / static_cast<float>(texels);
  projection[3][1] += (snapped.y - origin.y) * 2.0f / static_cast<float>(texels);
  return projection * view;
}

void Store(GlInstance& out, const DrawInstance& in) {
  std::memcpy(out.model, glm::value_ptr(in.model), sizeof out.model);
  out.color[0] = in.color.r;
  out.color[1] = in.color.g;
  out.color[2] = in.color.b;
  out.color[3] = in.color.a;
}

}  // namespace

GlScenePass::~GlScenePass() {
  if (line_vao_) glDeleteVertexArrays(1, &line_vao_);
  if (line_vbo_) glDeleteBuffers(1, &line_vbo_);
}

bool GlScenePass::Init(std::string& error) {
  // Builds the plainest scene variant up front and leaves it cached for Draw; the others wait
  // until a frame needs them.
  if (!SceneProgram(false, false, false) ||
      !shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
      !unlit_.Build("unlit", shaders::kUnlitVertex, shaders::kUnlitFragment, error))
    return false;
  glGenVertexArrays(1, &line_vao_);
  glGenBuffers(1, &line_vbo_);
  glBindVertexArray(line_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, line_vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  // Lines reuse MeshVertex and the mesh attribute locations; location 1, the normal, stays off.
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
  glBindVertexArray(0);
  return true;
}

// How many pixels of radius an object covers; +infinity when `detail` does not say.
static float PixelRadius(const DrawInstance& d, const GlScenePass::Detail& detail) {
  if (detail.pixels_per_unit <= 0) return std::numeric_limits<float>::infinity();
  if (detail.orthographic) return d.radius * detail.pixels_per_unit;
  // The lower bound avoids dividing by zero when the eye sits at the object's centre.
  return d.radius * detail.pixels_per_unit / std::max(glm::distance(detail.eye, d.center), 1e-3f);
}

// Tests the nearest point of the bounding sphere, so an object only partly in full fog stays. With
// fogEnd 100 and the centre at 120, radius 10 gives 110 and is skipped, radius 25 gives 95 and is
// kept. A fogEnd of 0 turns the test off.
static bool BeyondFog(const DrawInstance& d, const GlScenePass::Detail& detail) {
  return detail.fogEnd > 0 && glm::distance(detail.eye, d.center) - d.radius > detail.fogEnd;
}

// Rebuilds the picks, the groups and the instance buffer for one view. DrawGroups works on
// whatever the latest call left here.
void GlScenePass::Gather(const RenderFrame& frame, const Mat4& view_projection, int layers,
                         bool casters_only, const Detail& detail) {
  picks_.clear();
  const auto mask = static_cast<unsigned>(layers);
  for (std::size_t i = 0; i < frame.instances.size(); ++i) {
    const DrawInstance& d = frame.instances[i];
    // Masking the layer with 31 keeps the shift within the 32 bits of the mask.
    if (!(mask & (1u << (d.layer & 31)))) continue;
    if (casters_only && (!d.castShadows || d.color.a < 1)) continue;
    const float pixels = PixelRadius(d, detail);
    if (pixels < kMinimumPixels || BeyondFog(d, detail)) continue;
    if (!SphereInFrustum(view_projection, d.center, d.radius)) continue;
    // Shadows (no detail given) take the far versions too: their outline is what shows.
    const bool far = pixels < kFarPixels || casters_only;
    // The distance runs to the near side of the bounding sphere and is negative when the eye is
    // inside it.
    picks_.push_back({i, far && d.farMesh ? d.farMesh : d.mesh, d.color.a < 1,
                      detail.orthographic ? 0 : glm::distance(detail.eye, d.center) - d.radius});
  }
  // Opaque meshes nearest first, and each mesh's copies nearest first, so that the depth test
  // throws away hidden pixels before they are shaded; see-through ones last, farthest first.
  std::sort(picks_.begin(), picks_.end(), [](const Pick& a, const Pick& b) {
    // When the two differ, `a` goes first exactly if `b` is the see-through one.
    if (a.transparent != b.transparent) return b.transparent;
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.distance < b.distance;
  });
  groups_.clear();
  for (std::size_t k = 0; k < picks_.size(); ++k) {
    const Pick& p = picks_[k];
    // Neighbouring picks with the same mesh and transparency share a group: meshes A, A, B give A
    // with first 0 and count 2, then B with first 2 and count 1. The picks are sorted by distance
    // within a mesh, so the pick that opens a group is its nearest.
    if (groups_.empty() || groups_.back().mesh != p.mesh ||
        groups_.back().transparent != p.transparent)
      groups_.push_back({p.mesh, k, 0, p.transparent, p.distance});
    ++groups_.back().count;
  }
  // This reorders only the draw calls. Each group's `first` still refers to the order of the
  // picks, which is why the instances below are stored in that order.
  std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
    if (a.transparent != b.transparent) return b.transparent;
    return a.transparent ? a.nearest > b.nearest : a.nearest < b.nearest;  // blend far to near
  });
  instances_.resize(picks_.size());
  for (std::size_t k = 0; k < picks_.size(); ++k)
    Store(instances_[k], frame.instances[picks_[k].index]);
  meshes_.UploadInstances(instances_);
}

void GlScenePass::DrawGroups(bool transparent) {
  for (const Group& g : groups_) {
    if (g.transparent != transparent) continue;
    // Get may upload the mesh and then unbinds its vertex array, so the array is bound only
    // afterwards; BindInstances in turn writes into the bound one.
    const GlMeshCache::Entry& e = meshes_.Get(*g.mesh);
    glBindVertexArray(e.vao);
    meshes_.BindInstances(g.first);
    glDrawElementsInstanced(GL_TRIANGLES, e.count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(g.count));
  }
  glBindVertexArray(0);
}

// Returns false without touching `shadow_matrix` when the map is not ready. It changes the
// viewport, scissor and culling state, which Begin sets again, so it has to run before Begin.
bool GlScenePass::RenderShadows(const RenderFrame& frame, const Camera& camera,
                                const QualityProfile& quality, Mat4& shadow_matrix) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  const bool ready = shadow_map_.Ensure(quality.shadowMapSize);
  // Goes back to the caller's framebuffer whether or not the map is ready, so an early return does
  // not leave another one bound.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!ready) return false;
  const Mat4 light =
      LightViewProjection(frame.lighting, camera, quality.shadowDistance, quality.shadowMapSize);
  shadow_map_.Bind();
  glViewport(0, 0, shadow_map_.size(), shadow_map_.size());
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Without culling, both sides of a surface write depth, so open or thin meshes cast shadows from
  // either side.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light a little, so that lit surfaces do not shadow
  // themselves.
  glPolygonOffset(1.5f, 3.0f);
  Gather(frame, light, camera.cullingMask, true, Detail{});
  shadow_.Use();
  shadow_.Set("uLightViewProjection", light);
  // Gather has already dropped see-through instances for casters, so the opaque groups are all
  // there is.
  DrawGroups(false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // Maps clip space from -1..1 to the 0..1 of texture coordinates and stored depth: -1 becomes 0
  // and 1 becomes 1.
  shadow_matrix = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f)) * light;
  return true;
}

// Each switch is one bit of the key, so shadows with fog but without softness is 5. A failed build
// is cached as null: the error is logged once per variant and later calls return nullptr without
// compiling again.
GlProgram* GlScenePass::SceneProgram(bool shadows, bool soft, bool fog) {
  const int key = (shadows ? 1 : 0) | (soft ? 2 : 0) | (fog ? 4 : 0);
  auto it = scene_.find(key);
  if (it != scene_.end()) return it->second.get();
  // GLSL wants #version ahead of everything else, so it leads the text put before both stages.
  const std::string defines = std::string("#version 330 core\n#define SHADOWS ") +
                              (shadows ? "1" : "0") + "\n#define SOFT_SHADOWS " +
                              (soft ? "1" : "0") + "\n#define FOG " + (fog ? "1" : "0") + "\n";
  auto program = std::make_unique<GlProgram>();
  std::string error;
  if (!program->Build("scene", (defines + shaders::kSceneVertex).c_str(),
                      (defines + shaders::kSceneFragment).c_str(), error)) {
    Log::Error("The scene is not drawn: " + error);
    program.reset();
  }
  return scene_.emplace(key, std::move(program)).first->second.get();
}

// `program` must be in use already, as the uniforms go to the current program.
void GlScenePass::SetLighting(GlProgram& program, const SceneLighting& l, const Camera& camera,
                              const QualityProfile& quality) {
  program.Set("uLightDirection", l.direction);
  program.Set("uLightColor", l.color);
  program.Set("uAmbient", l.ambient);
  program.Set("uCameraPosition", camera.transform().position());
  program.Set("uFogColor", l.fogColor);
  program.Set("uFogRange", Vec2(l.fogStart, l.fogEnd));
  program.Set("uShadowStrength", l.shadowStrength);
  // The size may be 0 when shadows are off, hence the lower bound of 1.
  program.Set("uShadowTexel", 1.0f / static_cast<float>(std::max(quality.shadowMapSize, 1)));
  program.Set("uShadowMap", kShadowUnit);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadow_map_.texture());
  glActiveTexture(GL_TEXTURE0);
}

void GlScenePass::DrawLines(const RenderFrame& frame, const Camera& camera,
                            const Mat4& view_projection) {
  line_vertices_.clear();
  const Vec3 eye = camera.transform().position();
  const auto mask = static_cast<unsigned>(camera.cullingMask);
  for (const LineStrip& strip : frame.lines) {
    if (!(mask & (1u << (strip.layer & 31)))) continue;
    // Written as i + 1 < size because size - 1 would wrap around for an empty strip; strips of
    // fewer than two points draw nothing.
    for (std::size_t i = 0; i + 1 < strip.points.size(); ++i) {
      const Vec3 a = strip.points[i], b = strip.points[i + 1];
      // The cross product is perpendicular to both the segment and the direction to the eye, so
      // the ribbon turns its width to the camera. It vanishes for a segment of no length or one
      // pointing straight at the eye, and those are skipped before normalize would divide by zero.
      const Vec3 across = glm::cross(b - a, eye - (a + b) * 0.5f);
      if (glm::length(across) < 1e-6f) continue;
      const Vec3 side = glm::normalize(across) * (strip.width * 0.5f);
      // Two triangles that share the diagonal from a - side to b + side.
      for (Vec3 p : {a - side, b - side, b + side, a - side, b + side, a + side})
        line_vertices_.push_back({p, kVecUp, strip.color});
    }
  }
  if (line_vertices_.empty()) return;
  // Lines are overlays (the minimap's route lies on the road it follows): drawn over the scene.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  unlit_.Use();
  unlit_.Set("uViewProjection", view_projection);
  glBindVertexArray(line_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, line_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(line_vertices_.size() * sizeof(MeshVertex)),
               line_vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(line_vertices_.size()));
  glBindVertexArray(0);
  // Puts back the state that Begin set up, which the see-through meshes drawn next rely on.
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
}

void GlScenePass::Begin(const Camera& camera, const GlViewport& vp) {
  glViewport(vp.x, vp.y, vp.width, vp.height);
  // glClear ignores the viewport but obeys the scissor, so this keeps the clear inside the
  // camera's own rectangle.
  glScissor(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  // A depth clear has no effect while depth writes are off, so they are turned on first.
  glDepthMask(GL_TRUE);
  const Color bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  if (camera.clearFlags == CameraClear::SolidColor)
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  else if (camera.clearFlags == CameraClear::Depth)
    glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view's Z flip mirrors the meshes' counter-clockwise faces
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlScenePass::Draw(const RenderFrame& frame, const Camera& camera, const GlViewport& vp,
                       const QualityProfile& quality, bool shadows) {
  const float aspect = static_cast<float>(vp.width) / static_cast<float>(std::max(vp.height, 1));
  const Mat4 view_projection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  Mat4 shadow_matrix(1);
  // The conditions run left to right, so the shadow pass is drawn only when the caller, the
  // quality profile and the lighting all ask for it. If it fails, the scene is drawn with a
  // variant without shadows.
  const bool with_shadows = shadows && quality.shadowMapSize > 0 && frame.lighting.shadows &&
                            RenderShadows(frame, camera, quality, shadow_matrix);
  Begin(camera, vp);
  Gather(frame, view_projection, camera.cullingMask, false, DetailOf(camera, vp, frame.lighting));
  // Without a program only the clear from Begin remains; the lines are left out too.
  if (GlProgram* program =
          SceneProgram(with_shadows, with_shadows && quality.softShadows, frame.lighting.fog)) {
    program->Use();
    program->Set("uViewProjection", view_projection);
    program->Set("uShadowMatrix", shadow_matrix);
    SetLighting(*program, frame.lighting, camera, quality);
    DrawGroups(false);
    DrawLines(frame, camera, view_projection);
    // DrawLines may have switched to the unlit program. The scene program keeps its uniforms, so
    // making it current again is enough.
    program->Use();
    glEnable(GL_BLEND);
    // See-through surfaces are still tested against the opaque depth but write none, so one does
    // not block another drawn after it.
    glDepthMask(GL_FALSE);
    DrawGroups(true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace ark
