#pragma once
// Opening web addresses with the desktop's opener, without a shell.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ark {

/// The argument vector that opens `url` ("xdg-open", url), or nullopt with `reason` set when
/// the address is not an http or https address or holds spaces, control characters or
/// characters that override the direction of text.
std::optional<std::vector<std::string>> BrowserCommand(std::string_view url, std::string& reason);

/// `text` with control characters, bytes beyond ASCII and backslashes written \xNN, so that
/// an address from outside cannot break or forge a log line.
std::string EscapedForLog(std::string_view text);

/// Starts `argv[0]` (looked up in PATH) with these arguments, detached, without waiting for it;
/// false with an error line when it cannot be started (the fork or the exec failed).
bool SpawnDetached(const std::vector<std::string>& argv);

/// Whether OpenURL really opens a browser (a window is up) or only logs the address.
void SetDesktopSession(bool active);
bool DesktopSession();

}  // namespace ark
