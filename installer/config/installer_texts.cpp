/*
 * Holds the built-in default installer texts, one record per slot from 1 to kInstallerTextCount,
 * each with its INI group and key. LoadInstallerTexts reads every slot from the language INI file
 * under that group and key, falling back to the default with title and version filled in. Slots 13
 * and 30 also have "|" turned into line breaks. InstallerTextKey and DefaultInstallerText give one
 * slot's key and default, and return empty values for slots outside the range.
 */
#include "installer/config/installer_texts.h"

#include <algorithm>

#include "setup_common/folders.h"
#include "setup_common/ini_file.h"

namespace velva::installer {

namespace {

struct TextRecord {
  const char* group;
  const char* key;
  const char* text;  // "{T}" stands for the title, "{V}" for the version
};

// Record n is slot n. Code elsewhere uses slots by number, such as texts 10 to 12 for menu link
// names and 43 and 44 for the association question, so a record inserted here shifts every later
// slot.
constexpr TextRecord kTexts[kInstallerTextCount] = {
    {"Install", "Window", "Install '{T}'"},
    {"Install", "Msg0", "Required disk space:"},
    {"Install", "Msg1", "Copy Program Files"},
    {"Install", "Msg2", "Create Desktop Icon"},
    {"Install", "Msg3", "Create Startmenu Shortcuts"},
    {"Install", "Msg4", "Program will start right after Drovanix has been closed"},
    {"Install", "Msg5", "Create Uninstaller Entry"},
    {"Install", "Msg6", "Create additional Links"},
    {"Install", "Ready", "Completed"},
    {"Install", "Help", "Help"},
    {"Install", "Homepage", "Homepage"},
    {"Install", "Uninstall", "Uninstall"},
    {"Page01", "Titel", "Welcome to the installation of|'{T}'"},
    {"Page01", "Msg1", "Drovanix will now install '{T}' version {V} on your computer."},
    {"Page01", "Msg2", "Click 'Next' to continue installation."},
    {"Page01", "Msg3", "Please close all other applications before continuing."},
    {"Page01", "CopyRight", ""},
    {"Page02", "Titel", "Licence Agreement"},
    {"Page02", "Msg", "Please read the following information before continuing."},
    {"Page02", "AcceptYes", "I accept the agreement"},
    {"Page02", "AcceptNo", "I do not accept the agreement"},
    {"Page03", "Titel", "Setup Settings"},
    {"Page03", "Msg", "Installation Directory, StartMenu Folder and Desktop Icon"},
    {"Page03", "ProgDir", "Install program in this directory:"},
    {"Page03", "MenuDir", "StartMenu folder for Program Shortcuts:"},
    {"Page03", "NoStartMenu", "Create no startmenu entry."},
    {"Page03", "DesktopIcon", "Create a desktop icon"},
    {"Page04", "Titel", "Information"},
    {"Page04", "Msg", "A short description of the program"},
    {"Page05", "Titel1", "Installation of|'{T}'"},
    {"Page05", "Titel2", "Installation finished"},
    {"Page05", "Msg", "Click 'Install' to start installation!"},
    {"Page05", "Install", "Install Program '{T}'"},
    {"Page05", "RunProg", "Start program after closing Drovanix."},
    {"Page05", "Ready", "Installation completed"},
    {"Requester", "RQ1_Titel", "Select Start Menu Folder"},
    {"Requester", "RQ1_Msg", "No valid start menu folder."},
    {"Requester", "RQ2_Titel", "Please select a directory"},
    {"Requester", "RQ3_Titel", "Select Directory"},
    {"Requester", "RQ4_Titel", "Drovanix - Warning"},
    {"Requester", "RQ4_Msg", "Close Program '{T}' first!"},
    {"Requester", "RQ4_Msg2", "Then press OK!"},
    {"Requester", "RQ5_Titel", "Associate File Extension"},
    {"Requester", "RQ5_Msg", "Associate File Extension '$Extension' with the program?"},
    {"Requester", "RQ6_Titel", "Error - Copy File"},
    {"Requester", "RQ6_Msg", "Copying file(s) failed."},
    {"Requester", "RQ7_Titel", "Error - Login"},
    {"Requester", "RQ7_Msg", "Login failed."},
    {"FileVersion", "Window", "Copy File"},
    {"FileVersion", "FrameOld", "Current File Version"},
    {"FileVersion", "FrameNew", "New File Version"},
    {"FileVersion", "Msg", "Replace the current file with this file version?"},
    {"FileVersion", "Version", "Version:"},
    {"FileVersion", "Lang", "Language:"},
    {"FileVersion", "Desc", "Description:"},
    {"FileVersion", "NotAvailable", "--- not available ---"},
    {"LoginAdmin", "Window", "Login as administrator"},
    {"LoginAdmin", "User", "Username:"},
    {"LoginAdmin", "Password", "Password:"},
    {"Buttons", "Login", "Login"},
    {"Buttons", "Next", "Next"},
    {"Buttons", "Back", "Back"},
    {"Buttons", "Apply", "Apply"},
    {"Buttons", "Cancel", "Cancel"},
    {"Buttons", "Change", "Change"},
    {"Buttons", "Install", "Install"},
    {"Buttons", "Exit", "Finish"},
    {"Buttons", "Yes", "Yes"},
    {"Buttons", "No", "No"},
    {"Uninstaller", "Titel", "uninstall Program"},
    {"Uninstaller", "Msg", "Program files And registry entries will be removed."},
    {"Uninstaller", "Version", "Version"},
    {"Uninstaller", "UninstInfo", "Remove the following Program from your computer:"},
    {"Uninstaller", "DelAll", "Delete all(!) files in the directory (including user files)."},
    {"Uninstaller", "Error", "Uninstalling Program Not possible."},
    {"Uninstaller", "Status", "Uninstalling completed."},
    {"Uninstaller", "OK", "OK"},
    {"Uninstaller", "Cancel", "Cancel"},
    {"Uninstaller", "Ready", "Ready"},
};

// Slots are 1-based, with slot n stored at kTexts[n - 1].
bool ValidSlot(int slot) { return slot >= 1 && slot <= kInstallerTextCount; }

// The two titles that are shown on two lines.
bool SplitsLines(int slot) { return slot == 13 || slot == 30; }

}  // namespace

// An invalid slot gives an empty group and key.
InstallerTextSource InstallerTextKey(int slot) {
  if (!ValidSlot(slot)) return {"", ""};
  return {kTexts[slot - 1].group, kTexts[slot - 1].key};
}

std::string DefaultInstallerText(int slot, const std::string& titel, const std::string& version) {
  if (!ValidSlot(slot)) return "";
  std::string out;
  for (const char* p = kTexts[slot - 1].text; *p; ++p) {
    if (p[0] == '{' && (p[1] == 'T' || p[1] == 'V') && p[2] == '}') {
      out += p[1] == 'T' ? titel : version;
      // p is advanced by two here and by one more in the loop, which steps over the whole marker.
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}

InstallerTexts LoadInstallerTexts(const std::string& path, const std::string& titel,
                                  const std::string& version) {
  setup::IniFile file;
  // The load result is not checked, so every slot still goes through ReadString with its default.
  file.Load(setup::NativePath(path));
  InstallerTexts texts;
  for (int slot = 1; slot <= kInstallerTextCount; ++slot) {
    const TextRecord& record = kTexts[slot - 1];
    // Defaults are substituted before they are passed in. Texts taken from the file keep any "{T}"
    // or "{V}" literally.
    texts[slot] = file.ReadString(record.group, record.key,
                                  DefaultInstallerText(slot, titel, version));
    // The split runs after the read, so a file text such as "Welcome|'Tool'" is shown on two lines
    // just as a default would be.
    if (SplitsLines(slot)) std::replace(texts[slot].begin(), texts[slot].end(), '|', '\n');
  }
  return texts;
}

}  // namespace velva::installer
