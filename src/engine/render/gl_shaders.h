#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace ark::shaders {

/// Lit, fogged, optionally shadowed meshes, one instanced draw per mesh. These two have no
/// version line: the variant's defines go first (see kSceneFragment).
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
/// Depth only, from the light, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// Unlit coloured triangles in world space (lines).
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
/// Interface quads in screen pixels: sprites, SDF text and rounded rectangles from the atlas,
/// and camera textures.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiImageFragment;

}  // namespace ark::shaders
