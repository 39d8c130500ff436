// The XDG base and user folders and the DROVANIX_SYSROOT prefix of every
// machine-wide location: where the POSIX backend puts what the other system
// keeps in known folders and the registry.
#pragma once

#include <string>

namespace velva::os {

// $XDG_CONFIG_HOME / $XDG_DATA_HOME when absolute, else HOME + "/.config" /
// "/.local/share". No final "/"; "" when HOME is unknown.
std::string XdgConfigHome();
std::string XdgDataHome();

// $DROVANIX_SYSROOT without a final "/"; "" (the real root) when unset.
std::string SystemRootPrefix();

// One XDG user folder by its user-dirs.dirs key (e.g. "XDG_DOWNLOAD_DIR"),
// else HOME + "/" + `fallbackName`; with a final "/", "" when HOME is unknown.
std::string XdgUserDir(const std::string& key, const std::string& fallbackName);

}  // namespace velva::os
