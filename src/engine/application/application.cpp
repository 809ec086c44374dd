/*
 * Handles requests to open a web address or to quit. OpenURL has the address checked first and
 * starts the opener only in a desktop session; Quit just raises a flag that can be polled and
 * reset.
 */
#include "platform/application.h"

#include "engine/application/application_url.h"
#include "platform/build_settings.h"
#include "platform/log.h"

namespace ark {
namespace {

bool quit_requested = false;

}  // namespace

void Application::OpenURL(std::string_view url) {
  std::string reason;
  const auto command = BrowserCommand(url, reason);
  if (!command) {
    // A refused address may hold control characters, so it is escaped before it is logged.
    Log::Error("OpenURL: '" + EscapedForLog(url) + "' is refused: " + reason + ".");
    return;
  }
  if (!DesktopSession()) {
    Log::Info("OpenURL: " + std::string(url) + " (no window: not opened)");
    return;
  }
  if (SpawnDetached(*command)) Log::Info("OpenURL: " + std::string(url));
}

std::string Application::identifier() {
  return BuildSettings::Current().application_id;
}

void Application::Quit() {
  Log::Info("Application: quit requested");
  quit_requested = true;
}

bool Application::quitRequested() {
  return quit_requested;
}
void Application::ResetQuit() {
  quit_requested = false;
}

}  // namespace ark
