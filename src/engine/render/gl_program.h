#pragma once
// A linked shader program with its uniforms looked up once.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/gl_api.h"
#include "platform/math.h"

namespace ark {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  /// Compiles and links; false with `error` naming `name` and the compiler's message.
  bool Build(std::string_view name, const char* vertex, const char* fragment, std::string& error);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);

  void Set(const char* name, int value) { glUniform1i(Uniform(name), value); }
  void Set(const char* name, float value) { glUniform1f(Uniform(name), value); }
  void Set(const char* name, Vec2 v) { glUniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, Vec3 v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, const Mat4& m);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace ark
