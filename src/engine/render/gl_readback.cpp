/*
 * Copies a framebuffer's colour into memory as tightly packed RGB, flips the rows and writes a
 * PNG. The read framebuffer binding and the pack alignment stay changed afterwards.
 */
#include "engine/render/gl_readback.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

#include "platform/log.h"

namespace ark {

bool SaveFramebufferPng(GLuint framebuffer, int width, int height, const std::string& path) {
  const auto row = static_cast<std::size_t>(width) * 3;
  std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glReadBuffer(framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
  // GL pads rows to 4 bytes by default: a 5 pixel row of 15 bytes would take 16 and run past the
  // buffer sized here.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run from the bottom; image files start at the top.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
        pixels.begin() +
            static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
  // The last argument is the byte distance between rows, which has no padding here.
  if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), static_cast<int>(row))) {
    Log::Error("Screenshot '" + path + "' could not be written; no image is saved.");
    return false;
  }
  return true;
}

}  // namespace ark
