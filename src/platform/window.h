#pragma once
// The window and the systems the host adds to a world so that it shows and sounds: the
// renderer (a window with OpenGL, or a headless stand-in that keeps the same state) and the
// audio mixer (a sound device, or a silent one that advances playback with the clock).
//
// Host loop:
//   world.AddSystem(CreateAudioSystem(world, headless));
//   Renderer& r = static_cast<Renderer&>(world.AddSystem(CreateRenderer(world, settings)));
//   while (r.PollEvents(world.input()) && !Application::quitRequested()) world.Step(dt);
// The renderer draws and presents during the world's render step; interface presses happen
// there too, against the widgets' layout at that moment.

#include <memory>
#include <string>

#include "platform/world_system.h"

namespace ark {

class World;

/// Creation settings of the renderer.
struct RenderSettings {
  bool headless = false;  ///< no window, no GL: layout and hit-testing only
  int width = 1280;       ///< window or headless screen width [Units: px] [Limit: > 0]
  int height = 720;       ///< [Units: px] [Limit: > 0]
  int quality = -1;       ///< quality level to apply, 0..6; -1 keeps the current one
  bool vsync = true;
  bool fullscreen = false;
  std::string title = "Ark Hauler";
};

class Renderer : public WorldSystem {
 public:
  virtual bool headless() const = 0;
  /// Reads the window's events into `input` (keys, pointers, gamepad, tilt); false once the
  /// window was closed. Headless: always true.
  virtual bool PollEvents(Input& input) = 0;
  /// Draws the world as it stands now into the window, saves that frame as a PNG and presents
  /// it, so the file is what the window shows; false, with an error line, when there is no
  /// window or frame yet (headless, or before the first) or the file cannot be written.
  virtual bool Screenshot(const std::string& path) = 0;
  virtual int width() const = 0;   ///< [Units: px]
  virtual int height() const = 0;  ///< [Units: px]
  /// Resizes the window (headless: the pretend screen).
  virtual void SetSize(int width, int height) = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool fullscreen() const = 0;
};

/// A window with an OpenGL 3.3 renderer; falls back to the headless renderer, with an error
/// line, when `settings.headless` is set or no window can be opened.
std::unique_ptr<Renderer> CreateRenderer(World& world, const RenderSettings& settings);

/// The audio mixer: a sound device, or with `headless` (or when no device opens, with an error
/// line) a silent mixer that advances every source with the frame's real time.
std::unique_ptr<WorldSystem> CreateAudioSystem(World& world, bool headless);

}  // namespace ark
