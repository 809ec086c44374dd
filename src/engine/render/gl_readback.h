#pragma once
// Reading a framebuffer back and saving it as a PNG.

#include <string>

#include "engine/render/gl_api.h"

namespace ark {

/// Saves the colour of `framebuffer` (`width` x `height`; 0 is the window's back buffer) to
/// `path`; false with an error line when the file cannot be written.
bool SaveFramebufferPng(GLuint framebuffer, int width, int height, const std::string& path);

}  // namespace ark
