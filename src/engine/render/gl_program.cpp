/*
 * Compiles a vertex and a fragment shader, links them into one program and remembers uniform
 * locations by name. Build has to succeed before anything else is used, and Use has to come before
 * Set, because GL writes uniforms to the program in use.
 */
#include "engine/render/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace ark {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte is kept, so an empty log still yields a terminated string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, const char* vertex, const char* fragment,
                      std::string& error) {
  std::string message;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, message);
  // The fragment stage is tried only after the vertex stage compiles, so `message` holds the first
  // failure.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, message) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = "shader '" + std::string(name) + "' does not compile: " + message;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // GL only marks attached shaders for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "shader '" + std::string(name) + "' does not link: " + InfoLog(id_, true);
    return false;
  }
  return true;
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  // An unknown name is cached as -1, which GL ignores when the uniform is set.
  if (it == uniforms_.end()) it = uniforms_.emplace(name, glGetUniformLocation(id_, name)).first;
  return it->second;
}

void GlProgram::Set(const char* name, const Mat4& m) {
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace ark
