#pragma once
// Opening web addresses with the desktop's opener, without a shell.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ark {

/// The argument vector that opens `url` ("xdg-open", url), or nullopt with `reason` set when
/// the address is not an http or https address or holds spaces or control characters.
std::optional<std::vector<std::string>> BrowserCommand(std::string_view url, std::string& reason);

/// Starts `argv[0]` (looked up in PATH) with these arguments, detached, without waiting for it;
/// false with an error line when it cannot be started.
bool SpawnDetached(const std::vector<std::string>& argv);

/// Whether OpenURL really opens a browser (a window is up) or only logs the address.
void SetDesktopSession(bool active);
bool DesktopSession();

}  // namespace ark
