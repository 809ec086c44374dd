#pragma once
// Off-screen framebuffers: the finished frame (read back for screenshots), the 3D scene at
// the quality's scale and edge smoothing, cameras' named textures, and the shadow map.

#include <map>
#include <string>

#include "engine/render/gl_api.h"

namespace ark {

class GlTarget {
 public:
  GlTarget() = default;
  GlTarget(const GlTarget&) = delete;
  GlTarget& operator=(const GlTarget&) = delete;
  ~GlTarget() { Destroy(); }

  /// Colour and depth of this size; a colour texture unless `samples` > 0 (then renderbuffers
  /// for edge smoothing). Does nothing when it already has this shape.
  bool Ensure(int width, int height, int samples);
  void Destroy();
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
  GLuint fbo() const { return fbo_; }
  GLuint texture() const { return samples_ == 0 ? color_ : 0; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
};

/// Depth texture with comparison, rendered from the light.
class GlShadowMap {
 public:
  GlShadowMap() = default;
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;
  ~GlShadowMap() { Destroy(); }

  bool Ensure(int size);
  void Destroy();
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
  GLuint texture() const { return depth_; }
  int size() const { return size_; }

 private:
  GLuint fbo_ = 0, depth_ = 0;
  int size_ = 0;
};

/// Cameras' render textures by name.
class GlTextureTargets {
 public:
  GlTarget& Get(const std::string& name, int width, int height);
  /// The texture of a name, 0 when no camera draws into it.
  GLuint Find(const std::string& name) const;

 private:
  std::map<std::string, GlTarget> targets_;
};

}  // namespace ark
