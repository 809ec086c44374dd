#pragma once
// What the renderer draws: cameras, mesh renderers, the sun light, distance fog and world-space
// lines. The renderer system (platform/window.h) reads these components every frame; without a
// window they are plain state.
//
// Axes: +X right, +Y up, +Z forward. A camera looks along its own +Z, with its +X on the right
// of the screen and its +Y at the top. Colours are 0..1 with alpha.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ark {

class World;

enum class CameraClear { SolidColor, Depth, Nothing };

/// A view into the scene. Every enabled camera draws, from the lowest `depth` up, into its
/// viewport of the screen or into its named target texture.
class Camera : public Component {
 public:
  float fieldOfView = 60;       ///< vertical [Units: degrees] [Limit: 1..179]
  float nearClipPlane = 0.3f;   ///< [Units: m] [Limit: > 0]
  float farClipPlane = 1000;    ///< [Units: m] [Limit: > near]
  bool orthographic = false;    ///< top-down views such as the minimap
  float orthographicSize = 50;  ///< half the view's height when orthographic [Units: m]
  Vec2 viewportPosition{0, 0};  ///< bottom-left corner, in fractions of the screen
  Vec2 viewportSize{1, 1};      ///< in fractions of the screen
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor{0.55f, 0.80f, 0.97f, 1};
  float depth = 0;
  int cullingMask = -1;  ///< bit mask of drawn layers (platform/layers.h); -1 = all
  /// Renders into the texture of this name (shown by an Image with the same `texture`)
  /// instead of the screen; empty = the screen.
  std::string targetTexture;
  int targetWidth = 256;   ///< [Units: px]
  int targetHeight = 256;  ///< [Units: px]

  /// The enabled camera tagged "MainCamera", else the screen camera of highest depth; nullptr
  /// when there is none.
  static Camera* Main(const World& world);
  /// Width over height of what the camera draws into, for a screen of this size.
  float Aspect(int screen_width, int screen_height) const;
  /// View matrix in the renderer's convention (OpenGL: looking down -Z).
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  /// Viewport coordinates of a world point: (0,0) bottom-left, (1,1) top-right, z the distance
  /// in front of the camera (negative behind it).
  Vec3 WorldToViewportPoint(Vec3 world_point, float aspect) const;
};

/// Draws a generated mesh in one colour. Meshes by name:
///   "box" 1 m cube; "sphere" 1 m across; "cylinder" and "capsule" 1 m across and 2 m tall;
///   "plane" 10 x 10 m facing +Y; "road" a strip along `path`, `width` wide, with lane marks;
///   models built from those: "dog", "cow", "sheep", "camel", "truck", "car", "bus",
///   "motorbike", "helicopter", "cage", "tree", "house", "marker" (an arrow pointing down at its
///   origin).
/// A model's body takes `color`; wheels, windows and eyes keep their own colours. Models face
/// +Z and stand on y = 0; where they look small they are drawn with fewer details, and where
/// they are smaller than a pixel or beyond the fog, not at all.
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  Color color{1, 1, 1, 1};  ///< alpha below 1 draws it see-through
  bool castShadows = true;
  std::vector<Vec3> path;  ///< "road": centre line in local space
  float width = 6;         ///< "road": [Units: m]
};

enum class LightType { Directional };

/// The sun: a directional light shining along its object's +Z, with the scene's ambient light.
/// The first enabled one lights the scene.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 0.55f;  ///< [Limit: >= 0]
  Color ambientColor{0.62f, 0.66f, 0.74f, 1};
  bool shadows = true;           ///< drawn at quality levels that have shadows
  float shadowStrength = 0.55f;  ///< 0 no darkening, 1 black shadows
};

/// Linear distance fog for the whole scene while an enabled one exists.
class Fog : public Component {
 public:
  Color color{0.75f, 0.86f, 0.95f, 1};
  float startDistance = 80;  ///< [Units: m]
  float endDistance = 400;   ///< fully fogged from here [Units: m]
};

/// A ribbon through a list of points, facing the camera and drawn over the scene (an overlay,
/// such as a route on the minimap).
class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;  ///< world points, or local ones without `useWorldSpace`
  float width = 0.5f;           ///< [Units: m]
  Color color{1, 0.85f, 0.1f, 1};
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Grows (with points at the origin) or shrinks the list; negative counts are refused.
  void SetPositionCount(int count);
  /// An index outside 0..positionCount-1 is refused with an error line.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
};

}  // namespace ark
