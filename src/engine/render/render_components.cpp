/*
 * Turns camera settings into matrices and viewport coordinates, edits the points of lines, and
 * registers the fields of the rendering components. A world point passes through the view matrix,
 * then the projection, then the division by w. Unusable camera values are clamped at the moment of
 * use, so the public fields keep whatever was assigned to them.
 */
#include <algorithm>
#include <cmath>

#include "platform/registry.h"
#include "platform/render.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace ark {

// The first live camera tagged MainCamera wins, even if it draws into a texture. Otherwise it is
// the highest depth among cameras that draw to the screen; the strict comparison keeps the first
// of equals, so depths 0, 5, 5 give the second camera. The result is null when neither kind
// exists.
Camera* Camera::Main(const World& world) {
  Camera* tagged = nullptr;
  Camera* deepest = nullptr;
  world.ForEachLive<Camera>([&](Camera& camera) {
    if (!tagged && camera.gameObject().CompareTag("MainCamera")) tagged = &camera;
    if (camera.targetTexture.empty() && (!deepest || camera.depth > deepest->depth))
      deepest = &camera;
  });
  return tagged ? tagged : deepest;
}

// A texture camera uses its texture's shape and ignores the screen. An empty viewport gives 1,
// which avoids a division by zero.
float Camera::Aspect(int screen_width, int screen_height) const {
  if (!targetTexture.empty())
    return static_cast<float>(std::max(targetWidth, 1)) /
           static_cast<float>(std::max(targetHeight, 1));
  const float w = viewportSize.x * static_cast<float>(screen_width);
  const float h = viewportSize.y * static_cast<float>(screen_height);
  return h > 0 && w > 0 ? w / h : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // The transform's scale is left out, so scaling a camera's object does not distort its picture.
  const Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  // The camera looks along its +Z; OpenGL's eye space looks down -Z, so the view flips Z.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Keeps 0 < near < far, without which the projection would divide by zero. A near of 0.3 with a
  // far of 0.1 becomes 0.3 and 0.31.
  const float near_plane = std::max(nearClipPlane, 0.001f);
  const float far_plane = std::max(farClipPlane, near_plane + 0.01f);
  if (orthographic) {
    // The size is half the visible height: 5 at aspect 2 shows x from -10 to 10 and y from -5 to
    // 5.
    const float h = std::max(orthographicSize, 0.01f);
    return glm::ortho(-h * aspect, h * aspect, -h, h, near_plane, far_plane);
  }
  // The vertical angle in degrees. Its half-angle tangent is 0 at 0 degrees and unbounded at 180,
  // hence the limits.
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect, near_plane, far_plane);
}

// x and y run from 0 to 1 inside the view, starting at the bottom left; z is the distance along
// the camera's forward axis in world units. Behind a perspective camera w is negative and mirrors
// x and y, so check that z is positive before using them.
Vec3 Camera::WorldToViewportPoint(Vec3 world_point, float aspect) const {
  const glm::vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * glm::vec4(world_point, 1);
  const float depth_ahead = glm::dot(world_point - transform().position(), transform().forward());
  // In perspective, w is 0 for points in the camera's own plane, which have no projection; they
  // report the middle of the view. Orthographic w is 1 and does not come here.
  if (std::abs(clip.w) < 1e-6f) return {0.5f, 0.5f, depth_ahead};
  const Vec3 ndc = Vec3(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth_ahead};
}

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) {
    LogError("position count " + std::to_string(count) +
             " is negative; the line keeps its points.");
    return;
  }
  // Growing appends points at the origin, and shrinking drops them from the end. SetPosition does
  // not grow the line, so set the count first.
  positions.resize(static_cast<std::size_t>(count), Vec3(0));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    LogError("point " + std::to_string(index) + " is outside 0.." +
             std::to_string(positionCount() - 1) + "; nothing is set.");
    return;
  }
  positions[static_cast<std::size_t>(index)] = position;
}

// An index out of range gives the origin without a message, which a caller cannot tell from a real
// point there.
Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return positions[static_cast<std::size_t>(index)];
}

// Names and members are tied only by being written side by side, so the compiler does not notice
// when a member is renamed or added and its entry is not.
ARK_REGISTER_COMPONENT(Camera, {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("orthographic", &Camera::orthographic);
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("viewportPosition", &Camera::viewportPosition);
  t.Field("viewportSize", &Camera::viewportSize);
  t.Enum("clearFlags", &Camera::clearFlags, {"SolidColor", "Depth", "Nothing"});
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("depth", &Camera::depth);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("targetTexture", &Camera::targetTexture);
  t.Field("targetWidth", &Camera::targetWidth);
  t.Field("targetHeight", &Camera::targetHeight);
})

ARK_REGISTER_COMPONENT(MeshRenderer, {
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("color", &MeshRenderer::color);
  t.Field("castShadows", &MeshRenderer::castShadows);
  t.Field("path", &MeshRenderer::path);
  t.Field("width", &MeshRenderer::width);
})

ARK_REGISTER_COMPONENT(Light, {
  t.Enum("type", &Light::type, {"Directional"});
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("ambientColor", &Light::ambientColor);
  t.Field("shadows", &Light::shadows);
  t.Field("shadowStrength", &Light::shadowStrength);
})

ARK_REGISTER_COMPONENT(Fog, {
  t.Field("color", &Fog::color);
  t.Field("startDistance", &Fog::startDistance);
  t.Field("endDistance", &Fog::endDistance);
})

ARK_REGISTER_COMPONENT(LineRenderer, {
  t.Field("positions", &LineRenderer::positions);
  t.Field("width", &LineRenderer::width);
  t.Field("color", &LineRenderer::color);
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
})

}  // namespace ark
