/*
 * Owns the SDL window, its GL context and the optional controller and accelerometer, and turns SDL
 * events into Input calls. PollEvents drains the event queue through Handle, which passes keys and
 * controller events on to their own methods, and then lets the steering keys stand in for a
 * missing accelerometer. Positions reach Input in drawable pixels with y up, whereas SDL reports
 * them with y down. Pointer 0 is the mouse and fingers are numbered from 1.
 */
#include "engine/window/window_sdl.h"

#include <algorithm>
#include <cmath>

#include "engine/window/window_keys.h"
#include "platform/application.h"
#include "platform/log.h"

namespace ark {
namespace {

constexpr float kKeyTilt = 0.5f;  // tilt the steering keys stand for [Units: g]

}  // namespace

// The context goes before the window it belongs to. Without a window the subsystems were either
// never started or already shut down by Open, so they are left alone.
SdlWindow::~SdlWindow() {
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (controller_) SDL_GameControllerClose(controller_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

bool SdlWindow::Open(const RenderSettings& settings, std::string& error) {
  // Touches and the mouse are separate pointers; neither should pretend to be the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return false;
  }
  // The result is ignored because the game can run without a controller or sensor.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  // GL attributes take effect only for windows created after they are set.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene is drawn straight into the window at full scale without smoothing: it needs
  // the window's own depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // With high DPI allowed, the drawable can have more pixels than the window has units, which is
  // why sizes come from RefreshSize and not from the settings.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(settings.width, 1), std::max(settings.height, 1), flags);
  if (!window_) {
    error = std::string("no window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  // The window stays in `window_` for the destructor, which also shuts the subsystems down.
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  fullscreen_ = settings.fullscreen;
  RefreshSize();
  // Takes the first accelerometer that opens; the controller is chosen the same way below.
  for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  return true;
}

void SdlWindow::RefreshSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // At least 1, so that a zero size never reaches the viewport or an aspect ratio.
  width_ = std::max(width_, 1);
  height_ = std::max(height_, 1);
}

void SdlWindow::SetSize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
  RefreshSize();
}

void SdlWindow::SetFullscreen(bool fullscreen) {
  // On failure `fullscreen_` keeps its old value, so the next toggle asks for the same change
  // again.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("Window: could not switch full screen: ") + SDL_GetError() +
               "; it stays as it is.");
    return;
  }
  fullscreen_ = fullscreen;
  RefreshSize();
}

void SdlWindow::ApplySleepTimeout(int timeout) {
  // The first call goes through whatever the timeout is; after that SDL is told only about
  // changes.
  if (sleep_applied_ && timeout == sleep_timeout_) return;
  sleep_applied_ = true;
  sleep_timeout_ = timeout;
  if (timeout == Screen::kNeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

// With an 800x600 window and a 1600x1200 drawable, a click at (100, 50) becomes (200, 1100):
// scaled by 2, then measured from the bottom.
Vec2 SdlWindow::FromWindow(float x, float y) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  const Vec2 scale{static_cast<float>(width_) / static_cast<float>(std::max(w, 1)),
                   static_cast<float>(height_) / static_cast<float>(std::max(h, 1))};
  return {x * scale.x, static_cast<float>(height_) - y * scale.y};
}

// Gives a finger the smallest number not in use, and the same one for as long as it stays down.
// With fingers 1 and 2 down, lifting the first frees 1 for the next touch.
int SdlWindow::FingerId(SDL_FingerID finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  int id = 1;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; }))
    ++id;
  return fingers_[finger] = id;
}

bool SdlWindow::PollEvents(Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, input);
  // Comes after the events so that the tilt follows the keys as they now stand.
  UpdateTilt(input);
  return !closed_;
}

void SdlWindow::Handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key, input);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Only the left button acts as a pointer, and mouse events that SDL makes out of touches are
      // dropped because the finger events already cover them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        input.PointerDown(
            0, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      else
        input.PointerUp(0,
                        FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        input.PointerMove(
            0, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL:
      // A flipped wheel reports the opposite sign, so it is turned back to give one direction
      // everywhere.
      input.AddScroll(
          static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger positions come as fractions of the window, so 0.25 from the top of a 1200 pixel
      // drawable is y 900.
      const Vec2 at{e.tfinger.x * static_cast<float>(width_),
                    (1 - e.tfinger.y) * static_cast<float>(height_)};
      const int id = FingerId(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        input.PointerDown(id, at);
      else if (e.type == SDL_FINGERMOTION)
        input.PointerMove(id, at);
      else {
        input.PointerUp(id, at);
        // Erased only after the up has been delivered, since the number is needed for it.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_SENSORUPDATE:
      if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
        // The sensor reads the push away from the ground; the game wants gravity itself.
        const float* v = e.sensor.data;
        // A device lying flat reads about +9.8 on z, which becomes (0, 0, -1) in g.
        input.SetAcceleration(Vec3{-v[0], -v[1], -v[2]} / SDL_STANDARD_GRAVITY);
      }
      break;
    default:
      HandleController(e, input);
      break;
  }
}

void SdlWindow::HandleKey(const SDL_KeyboardEvent& key, Input& input) {
  // Auto-repeat would otherwise toggle full screen over and over while F11 is held.
  if (key.repeat) return;
  const bool down = key.type == SDL_KEYDOWN;
  const bool alt_enter = key.keysym.scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT);
  // Does not return, so Alt+Enter also reaches the game as Enter.
  if (down && (key.keysym.scancode == SDL_SCANCODE_F11 || alt_enter)) SetFullscreen(!fullscreen_);
  const auto mapped = KeyFromScancode(key.keysym.scancode);
  if (!mapped) return;
  if (down)
    input.Press(*mapped);
  else
    input.Release(*mapped);
}

void SdlWindow::HandleController(const SDL_Event& e, Input& input) {
  // In an added event `which` is a device index, but in a removed event it is an instance id,
  // hence the comparison below. A second controller is not opened while one is in use.
  if (e.type == SDL_CONTROLLERDEVICEADDED && !controller_) {
    controller_ = SDL_GameControllerOpen(e.cdevice.which);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && controller_ &&
             e.cdevice.which ==
                 SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_))) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  } else if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
    if (const auto key = KeyFromControllerButton(e.cbutton.button))
      e.type == SDL_CONTROLLERBUTTONDOWN ? input.Press(*key) : input.Release(*key);
  } else if (e.type == SDL_CONTROLLERAXISMOTION) {
    if (const auto axis = AxisFromController(e.caxis.axis)) {
      // The lowest raw value, -32768, lands just below -1; SetGamepadAxis clamps it.
      float value = static_cast<float>(e.caxis.value) / 32767.0f;
      if (*axis == GamepadAxis::LeftY || *axis == GamepadAxis::RightY) value = -value;  // +y up
      input.SetGamepadAxis(*axis, value);
    }
  }
  // Set after the branches above so that it reflects a controller opened or closed by this very
  // event.
  input.SetGamepadConnected(controller_ != nullptr);
}

// A real accelerometer takes precedence over the keys.
void SdlWindow::UpdateTilt(Input& input) {
  if (accelerometer_) return;
  const bool right = input.GetKey(Key::Right) || input.GetKey(Key::D);
  const bool left = input.GetKey(Key::Left) || input.GetKey(Key::A);
  const float x = (right ? kKeyTilt : 0.0f) - (left ? kKeyTilt : 0.0f);
  // z is chosen so that the vector has length 1: right alone gives x 0.5 and z about -0.866. No
  // key, or both directions at once, gives (0, 0, -1), the same as a device lying flat.
  input.SetAcceleration({x, 0, -std::sqrt(1 - x * x)});
}

}  // namespace ark
