/*
 * Holds the GLSL text of the renderer's programs, whose stages are joined by matching in and out
 * names. The scene's vertex stage keeps ambient and sun light apart so that its fragment stage can
 * darken the sun's share alone: where the shadow map reports a blocker and the strength is 0.6,
 * the sun keeps 0.4 of its light. Fog then blends by distance, so a range of 20 to 100 leaves half
 * the colour at 60. Attribute locations are fixed in the text, so the vertex layouts that feed
 * them must change along with them.
 */
#include "engine/render/gl_shaders.h"

namespace ark::shaders {

// Faces are flat, so lighting per corner equals lighting per pixel; only shadows and fog,
// which vary across large faces, are left to the fragment stage.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec3 vAmbientLight;
out vec3 vSunLight;
out float vAlpha;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  mat3 m = mat3(iModel);
  // Inverse-transpose of rotation times scale: divide by each axis' squared scale.
  vec3 inverseScale2 = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
  vec3 n = normalize(m * (aNormal * inverseScale2));
  vec3 base = mix(aColor.rgb, aColor.rgb * iColor.rgb, aColor.a);
  vAmbientLight = base * uAmbient * (0.85 + 0.15 * n.y);
  vSunLight = base * uLightColor * max(dot(n, -uLightDirection), 0.0);
  vAlpha = iColor.a;
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// Variants choose shadows, soft shadows and fog with SHADOWS, SOFT_SHADOWS and FOG (0 or 1):
// the software rasterizer would run both sides of a branch for every pixel.
const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec3 vAmbientLight;
in vec3 vSunLight;
in float vAlpha;
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

#if SHADOWS
float Lit(vec3 s) {
  if (s.x < 0.0 || s.x > 1.0 || s.y < 0.0 || s.y > 1.0 || s.z > 1.0) return 1.0;
  float reference = s.z - 0.0015;
#if SOFT_SHADOWS
  vec2 d = vec2(uShadowTexel * 0.75);
  return 0.25 * (texture(uShadowMap, vec3(s.xy + vec2(-d.x, -d.y), reference)) +
                 texture(uShadowMap, vec3(s.xy + vec2(d.x, -d.y), reference)) +
                 texture(uShadowMap, vec3(s.xy + vec2(-d.x, d.y), reference)) +
                 texture(uShadowMap, vec3(s.xy + vec2(d.x, d.y), reference)));
#else
  return texture(uShadowMap, vec3(s.xy, reference));
#endif
}
#endif

void main() {
  vec3 sun = vSunLight;
#if SHADOWS
  vec4 s = uShadowMatrix * vec4(vWorld, 1.0);
  sun *= mix(1.0, Lit(s.xyz / s.w), uShadowStrength);
#endif
  vec3 color = vAmbientLight + sun;
#if FOG
  float distance = length(vWorld - uCameraPosition);
  color = mix(uFogColor, color, clamp((uFogRange.y - distance) / (uFogRange.y - uFogRange.x), 0.0, 1.0));
#endif
  fragColor = vec4(color, vAlpha);
}
)";

// iModel is a mat4 and so fills locations 3 to 6, as in kSceneVertex. Both shaders must place a
// vertex alike, or the stored depths would not fit the surfaces tested against them.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0); }
)";

// With no outputs, only the rasterizer's own depth is written, which suits a framebuffer without a
// colour attachment.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// There is no model matrix, so positions must already be in world space. The alpha of aColor ends
// up as opacity here, whereas kSceneVertex uses it as the weight of the instance's tint.
const char* const kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kUnlitFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Maps pixels to clip space with (0, 0) at the bottom left: x = 200 on a screen 800 wide gives 200
// / 800 * 2 - 1 = -0.5. aShape holds the point relative to the rectangle's centre, then the half
// size; aParams holds the radius, then the mode. With half size (50, 20) and radius 8, the point
// (50, 0) gives q = (8, -12) in kUiFragment and a distance of 0, so the edge gets half its alpha.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vParams = aParams;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes: 0 sprite (coverage in the atlas), 1 text, 2 outlined text (signed distances in the
// atlas), 3 rounded rectangle (distance computed here). Camera textures have their own program.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vParams;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  int mode = int(vParams.y + 0.5);
  vec4 c = vColor;
  float d = texture(uAtlas, vUv).r;
  if (mode == 0) {
    c.a *= d;
  } else if (mode == 3) {
    float r = vParams.x;
    vec2 q = abs(vShape.xy) - vShape.zw + vec2(r);
    float distance = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - distance, 0.0, 1.0);
  } else {
    float w = max(fwidth(d) * 0.7, 0.01);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    if (mode == 2) {
      c.rgb = mix(vec3(0.08, 0.08, 0.1), c.rgb, fill);
      c.a *= smoothstep(0.36 - w, 0.36 + w, d);
    } else {
      c.a *= fill;
    }
  }
  fragColor = c;
}
)";

// Pairs with kUiVertex but ignores shape and mode, so images have square corners. The texture's
// own alpha counts towards opacity.
const char* const kUiImageFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uImage;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uImage, vUv); }
)";

}  // namespace ark::shaders
