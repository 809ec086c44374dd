#pragma once
// The SDL window with its OpenGL 3.3 core context, and its events read into the input:
// keys, mouse and touches as pointers, the first game controller, and tilt from the
// accelerometer (or from the steering keys where there is none).

#include <SDL.h>

#include <map>
#include <string>

#include "platform/input.h"
#include "platform/window.h"

namespace ark {

class SdlWindow {
 public:
  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  /// Opens the window and makes its context current; false with `error` when it cannot.
  bool Open(const RenderSettings& settings, std::string& error);
  /// False once the window was asked to close.
  bool PollEvents(Input& input);
  void Swap() { SDL_GL_SwapWindow(window_); }

  int width() const { return width_; }
  int height() const { return height_; }
  void SetSize(int width, int height);
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  /// Keeps the screen awake for Screen::kNeverSleep, lets it sleep otherwise.
  void ApplySleepTimeout(int timeout);

 private:
  void Handle(const SDL_Event& event, Input& input);
  void HandleKey(const SDL_KeyboardEvent& key, Input& input);
  void HandleController(const SDL_Event& event, Input& input);
  void UpdateTilt(Input& input);
  Vec2 FromWindow(float x, float y) const;
  int FingerId(SDL_FingerID finger);
  void RefreshSize();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SDL_GameController* controller_ = nullptr;
  SDL_Sensor* accelerometer_ = nullptr;
  std::map<SDL_FingerID, int> fingers_;
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false;
  bool closed_ = false;
  int sleep_timeout_ = 0;
  bool sleep_applied_ = false;
};

}  // namespace ark
