// Where the user's and the machine's standard folders are: XDG base and user
// directories, HOME, TMPDIR and the DROVANIX_SYSROOT prefix of every
// machine-wide location. Every result is a native path ending in "/", or "".
#pragma once

#include <string>

namespace velva::os {

// $HOME, else the password database entry of the effective user; "" when unknown.
// No final "/".
std::string HomeDir();

// $XDG_CONFIG_HOME / $XDG_DATA_HOME when absolute, else HOME + "/.config" /
// "/.local/share". No final "/"; "" when HOME is unknown.
std::string XdgConfigHome();
std::string XdgDataHome();

// $DROVANIX_SYSROOT without a final "/"; "" (the real root) when unset.
std::string SystemRootPrefix();

// The folders that have no shell folder number on the other platform.
enum class SystemFolder {
  ProgramFiles,  // ~/.local/opt/ for a user, SYSROOT/opt/ for root
  CommonFiles,   // ProgramFiles + "common/"
  Temp,          // $TMPDIR when absolute, else /tmp/: the one temporary folder of the programs
  Windows,       // configuration folder: $XDG_CONFIG_HOME/ for a user, SYSROOT/etc/ for root
  System,        // shared libraries: ~/.local/lib/ for a user, SYSROOT/usr/local/lib/ for root
  Current,       // the process's working folder
};

// The folder's path with a final "/"; "" when it cannot be determined.
std::string SystemFolderPath(SystemFolder which);

// One XDG user folder by its user-dirs.dirs key (e.g. "XDG_DOWNLOAD_DIR"),
// else HOME + "/" + `fallbackName`; with a final "/", "" when HOME is unknown.
std::string XdgUserDir(const std::string& key, const std::string& fallbackName);

// The folder for a shell folder number (0 desktop, 2 start-menu programs,
// 5 documents, 7 startup, 20 fonts, 23 all users' programs, 26 application
// data, ...). "" for numbers that have no equivalent here.
std::string ShellFolderPath(int code);

}  // namespace velva::os
