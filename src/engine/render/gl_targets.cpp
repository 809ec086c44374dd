/*
 * Creates framebuffers together with their attachments and keeps them until a different shape is
 * asked for, so that Ensure is cheap to call before every use. A rebuild deletes the old GL
 * objects first and leaves the new framebuffer bound, while a matching shape leaves the binding
 * alone; callers therefore still need Bind before drawing. Creation and destruction both need a
 * current GL context.
 */
#include "engine/render/gl_targets.h"

#include <algorithm>

#include "platform/log.h"

namespace ark {

bool GlTarget::Ensure(int width, int height, int samples) {
  // A zero or negative size becomes 1, since a framebuffer attachment must not be empty. The
  // comparison below uses the clamped values, so asking for 0 x 0 again does not rebuild.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (fbo_ && width == width_ && height == height_ && samples == samples_) return true;
  // Must run before samples_ is overwritten: Destroy reads the old value to know whether color_
  // names a renderbuffer or a texture.
  Destroy();
  width_ = width;
  height_ = height;
  samples_ = samples;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (samples > 0) {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  } else {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  }
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // With 0 samples this call equals plain glRenderbufferStorage, so it serves both cases. Depth
  // needs the same sample count as colour, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete)
    Log::Error("Off-screen target " + std::to_string(width) + "x" + std::to_string(height) +
               " with " + std::to_string(samples) +
               " samples is not supported; nothing is drawn into it.");
  return complete;
}

void GlTarget::Destroy() {
  if (!fbo_) return;
  glDeleteFramebuffers(1, &fbo_);
  if (samples_ > 0)
    glDeleteRenderbuffers(1, &color_);
  else
    glDeleteTextures(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
}

bool GlShadowMap::Ensure(int size) {
  if (fbo_ && size == size_) return true;
  Destroy();
  size_ = size;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A sampler2DShadow lookup now returns the result of a comparison instead of the depth. With a
  // stored depth of 0.4, a reference of 0.3 gives 1 (lit) and one of 0.5 gives 0 (shadowed).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // There is no colour attachment to draw to or read from. The setting belongs to the framebuffer
  // object, so once per rebuild is enough.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete)
    Log::Error("Shadow map of " + std::to_string(size) + " texels is not supported; no shadows.");
  return complete;
}

void GlShadowMap::Destroy() {
  if (!fbo_) return;
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &depth_);
  fbo_ = depth_ = 0;
}

// Creates the entry on first use. Map nodes do not move, so the reference stays valid when other
// names are added. A new size replaces the texture, so look its id up again through Find rather
// than keeping it.
GlTarget& GlTextureTargets::Get(const std::string& name, int width, int height) {
  GlTarget& target = targets_[name];
  target.Ensure(width, height, 0);
  return target;
}

GLuint GlTextureTargets::Find(const std::string& name) const {
  const auto it = targets_.find(name);
  return it == targets_.end() ? 0 : it->second.texture();
}

}  // namespace ark
