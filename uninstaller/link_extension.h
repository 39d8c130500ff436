// The file extension of a shortcut on this platform.
#pragma once

namespace velva::uninstaller {

inline constexpr char kLinkExtension[] = ".desktop";

}  // namespace velva::uninstaller
