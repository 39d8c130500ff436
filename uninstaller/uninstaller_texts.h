// The uninstaller's texts, numbered 1 .. 22 as the installer hands them over
// in the [Language] group of "uninstall.dat", each with its English default.
#pragma once

#include <array>
#include <string>

#include "setup_common/ini_file.h"

namespace velva::uninstaller {

constexpr int kUninstallerTextCount = 22;

// Slot 0 and the numbers without a text (7, 10, 13) stay empty.
using UninstallerTexts = std::array<std::string, kUninstallerTextCount + 1>;

// The slots that have a text: 1 program name, 2 title, 3 header message,
// 4 "Version", 5 removal question, 6 name with version, 8 delete-all box,
// 9 failure, 11 done, 12 already running ("|" between lines), 14 .. 18 the
// login window and its failure, 19 .. 22 the buttons OK, Cancel, Ready, Login.
enum UninstallerText {
  kProgName = 1, kTitle = 2, kHeaderMsg = 3, kVersionWord = 4, kRemoveInfo = 5,
  kNameAndVersion = 6, kDeleteAll = 8, kFailure = 9, kCompleted = 11, kRunning = 12,
  kLoginTitle = 14, kLoginUser = 15, kLoginPassword = 16, kLoginErrorTitle = 17,
  kLoginError = 18, kOk = 19, kCancel = 20, kReady = 21, kLoginButton = 22,
};

// Every slot from [Language] (defaults for missing keys) and [Settings]
// ProgName / Version; "$Titel" in slot 12 becomes the program name.
UninstallerTexts LoadUninstallerTexts(const setup::IniFile& data);

}  // namespace velva::uninstaller
