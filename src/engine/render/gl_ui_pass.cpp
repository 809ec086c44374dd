/*
 * Draws the interface from one vertex buffer that is refilled on each call, then cut into batches
 * that each have a clip rectangle and a texture. Both programs share a vertex shader, so a single
 * vertex array serves them, and a batch that names a texture switches from the atlas to that
 * camera image. Init must succeed before Draw. Batches are painted in list order without a depth
 * test, so later ones cover earlier ones.
 */
#include "engine/render/gl_ui_pass.h"

#include <cstddef>

#include "engine/render/gl_shaders.h"

namespace ark {
namespace {

GLuint UploadAlpha(const std::uint8_t* pixels, int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are one byte per pixel without padding. The default alignment of 4 would skew the image
  // whenever the width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// The vertex array and the buffer must both be bound beforehand, because glVertexAttribPointer
// records the current GL_ARRAY_BUFFER in the bound vertex array.
void Attribute(GLuint location, GLint size, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace

GlUiPass::~GlUiPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (atlas_texture_) glDeleteTextures(1, &atlas_texture_);
}

bool GlUiPass::Init(const UiAtlas& atlas, std::string& error) {
  if (!atlas_program_.Build("interface", shaders::kUiVertex, shaders::kUiFragment, error) ||
      !image_program_.Build("interface image", shaders::kUiVertex, shaders::kUiImageFragment,
                            error))
    return false;
  atlas_texture_ = UploadAlpha(atlas.pixels().data(), UiAtlas::kWidth, UiAtlas::kHeight);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  Attribute(0, 2, offsetof(UiVertex, position));
  Attribute(1, 2, offsetof(UiVertex, uv));
  Attribute(2, 4, offsetof(UiVertex, color));
  Attribute(3, 4, offsetof(UiVertex, local));   // local and half, side by side
  Attribute(4, 2, offsetof(UiVertex, radius));  // radius and mode
  glBindVertexArray(0);
  return true;
}

void GlUiPass::Draw(const UiMesh& mesh, int width, int height, const GlTextureTargets& textures) {
  if (mesh.vertices.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage is kept: alpha 0.5 over an opaque
  // pixel gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  // Uniform values belong to a program, so each one needs its own copy of the screen size.
  for (GlProgram* program : {&atlas_program_, &image_program_}) {
    program->Use();
    program->Set("uScreen", screen);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(UiVertex)),
               mesh.vertices.data(), GL_STREAM_DRAW);
  for (const UiBatch& batch : mesh.batches) {
    if (batch.count == 0) continue;
    const bool image = !batch.texture.empty();
    (image ? image_program_ : atlas_program_).Use();
    glBindTexture(GL_TEXTURE_2D, image ? textures.Find(batch.texture) : atlas_texture_);
    // Rounds outwards so that partly covered pixels are kept: 10.3 to 20.2 becomes x = 10 with
    // width 11. An inverted rectangle gets size 0 and draws nothing, as glScissor rejects negative
    // sizes.
    const glm::ivec2 min = glm::floor(batch.clip.min), max = glm::ceil(batch.clip.max);
    glScissor(min.x, min.y, std::max(max.x - min.x, 0), std::max(max.y - min.y, 0));
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
  }
  glBindVertexArray(0);
  // A scissor left on would also limit later clears. Depth test and culling stay off, so a pass
  // that needs them has to enable them.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace ark
