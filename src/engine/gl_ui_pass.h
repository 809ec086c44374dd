#pragma once
// Draws the interface's triangles over the finished scene, batch by batch.

#include <string>

#include "gl_program.h"
#include "gl_targets.h"
#include "ui_font.h"
#include "ui_geometry.h"
#include "ui_sprites.h"

namespace ark {

class GlUiPass {
 public:
  GlUiPass() = default;
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;
  ~GlUiPass();

  /// Builds the program and uploads the font and sprite atlases.
  bool Init(const FontAtlas& fonts, const SpriteAtlas& sprites, std::string& error);
  /// Draws into the bound framebuffer, which is `width` x `height` pixels.
  void Draw(const UiMesh& mesh, int width, int height, const GlTextureTargets& textures);

 private:
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, font_texture_ = 0, sprite_texture_ = 0;
};

}  // namespace ark
