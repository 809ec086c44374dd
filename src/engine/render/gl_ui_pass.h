#pragma once
// Draws the interface's triangles over the finished scene, batch by batch.

#include <string>

#include "engine/render/gl_program.h"
#include "engine/render/gl_targets.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_geometry.h"

namespace ark {

class GlUiPass {
 public:
  GlUiPass() = default;
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;
  ~GlUiPass();

  /// Builds the programs and uploads the atlas of glyphs and sprites.
  bool Init(const UiAtlas& atlas, std::string& error);
  /// Draws into the bound framebuffer, which is `width` x `height` pixels.
  void Draw(const UiMesh& mesh, int width, int height, const GlTextureTargets& textures);

 private:
  GlProgram atlas_program_, image_program_;
  GLuint vao_ = 0, vbo_ = 0, atlas_texture_ = 0;
};

}  // namespace ark
