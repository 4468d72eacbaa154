#pragma once
// The colour scheme the desktop asks applications for: the freedesktop
// portal's setting "org.freedesktop.appearance" / "color-scheme", read over
// the session bus.

#include <optional>

namespace zv {

enum class DesktopColorScheme { NoPreference, Dark, Light };

// The portal's number: 1 prefers dark, 2 prefers light, anything else none.
DesktopColorScheme desktopColorSchemeFromPortal(unsigned value);

// Asks the portal, waiting at most `timeoutMs`; nothing when there is no
// session bus, no portal or no answer in time, so a start never hangs on it.
std::optional<DesktopColorScheme> readDesktopColorScheme(int timeoutMs);

} // namespace zv
