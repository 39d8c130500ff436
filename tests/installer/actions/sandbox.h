// An installation sandbox: a private home and system root, a setup folder
// with its "setup.pck", a session wired to fake requesters, and snapshots of
// everything an installation may touch.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "installer/actions/install_session.h"
#include "installer/config/installer_texts.h"
#include "platform/os/process.h"
#include "platform/os/registry_store.h"
#include "tests/installer/actions/fakes.h"
#include "tests/installer/package/package_builder.h"
#include "tests/setup_common/test_environment.h"

namespace velva::installer::testing {

namespace fs = std::filesystem;

struct Sandbox {
  setup::testing::TestEnvironment env;
  FakeRequesters ui;
  InstallSession session;

  Sandbox() {
    session.setupFolder = env.Root() + "/setup/";
    session.installFolder = env.Root() + "/programs/Tool/";
    session.ui = &ui;
    session.wizard = true;
    session.hasAdminRights = &NoAdminRights;
    session.settings.titel = "Tool";
    session.settings.progExe = "tool.exe";
    session.settings.progLink = "Tool";
    for (int i = 1; i <= kInstallerTextCount; ++i) session.texts[size_t(i)] = DefaultInstallerText(i, "Tool", "1.0");
    fs::create_directories(session.setupFolder);
    fs::create_directories(env.Home() + "/Desktop");
    Elevation() = FakeElevation{};
  }

  std::string Setup(const std::string& name) const { return session.setupFolder + name; }
  std::string Install(const std::string& name) const { return session.installFolder + name; }
  std::string Applications() const { return env.Home() + "/.local/share/applications/"; }

  void WritePackage(const std::vector<RawEntry>& entries) const { WriteFile(Setup("setup.pck"), Carrier(entries)); }
};

inline std::string Slurp(const std::string& path) { return ReadFile(path); }

// Every file, folder and link below root: path -> "F:" + content, "D", "L:" + target.
inline std::map<std::string, std::string> TreeSnapshot(const std::string& root, const std::string& skip = "") {
  std::map<std::string, std::string> tree;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
       it.increment(error)) {
    std::string path = it->path().string();
    if (!skip.empty() && path.rfind(skip, 0) == 0) continue;
    if (it->is_symlink()) tree[path] = "L:" + fs::read_symlink(it->path()).string();
    else if (it->is_directory()) tree[path] = "D";
    else tree[path] = "F:" + ReadFile(path);
  }
  return tree;
}

// Every key and value of a registry root as "key\name=data" lines.
inline void DumpKey(os::RegistryRoot root, const std::string& key, std::vector<std::string>& out) {
  for (const std::string& name : os::RegistryValueNames(root, key))
    out.push_back(key + "|" + name + "=" + os::RegistryGetString(root, key, name).value_or("?"));
  for (const std::string& sub : os::RegistrySubKeys(root, key)) {
    std::string path = key.empty() ? sub : key + "\\" + sub;
    out.push_back(path + "\\");
    DumpKey(root, path, out);
  }
}

inline std::vector<std::string> RegistrySnapshot() {
  std::vector<std::string> out;
  DumpKey(os::RegistryRoot::CurrentUser, "", out);
  out.push_back("--- machine");
  DumpKey(os::RegistryRoot::LocalMachine, "", out);
  return out;
}

// Standard output and error of a program (absolute path) run to its end.
inline os::ProcessResult RunCaptured(const std::vector<std::string>& arguments) {
  os::ProcessCommand command;
  command.arguments = arguments;
  command.output = os::ChildStream::Capture;
  command.errors = os::ChildStream::Capture;
  return os::RunProcess(command, 60000);
}
inline std::string OutputOf(const std::vector<std::string>& arguments) {
  os::ProcessResult result = RunCaptured(arguments);
  return result.output + result.errors;
}

// True when desktop-file-validate finds no error (or warning) in the file.
inline bool PassesValidation(const std::string& path) {
  os::ProcessResult run = RunCaptured({"/usr/bin/desktop-file-validate", path});
  std::string said = run.output + run.errors;
  bool clean = run.end.exited && run.end.exitCode == 0 && said.find("warning") == std::string::npos;
  if (!clean) ADD_FAILURE() << path << ":\n" << said << "\n" << ReadFile(path);
  return clean;
}

// The desktop's application menu as pyxdg reads it: one line per menu
// ("menu NAME") and entry ("entry ID"), indented by depth. A root menu in
// the sandbox's configuration folders stands for the desktop's own.
inline std::string ApplicationMenu(setup::testing::TestEnvironment& env) {
  env.WriteFile("etc/xdg/menus/applications.menu",
                "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                "<Menu><Name>Applications</Name><DefaultAppDirs/><DefaultDirectoryDirs/>"
                "<DefaultMergeDirs/></Menu>\n");
  env.Set("XDG_CONFIG_DIRS", env.Root() + "/etc/xdg");
  env.Set("XDG_DATA_DIRS", env.Root() + "/usr/share");
  const char* script =
      "import xdg.Menu\n"
      "def walk(m, depth):\n"
      "    for e in m.getEntries():\n"
      "        if isinstance(e, xdg.Menu.Menu):\n"
      "            print('  ' * depth + 'menu ' + e.getName())\n"
      "            walk(e, depth + 1)\n"
      "        elif isinstance(e, xdg.Menu.MenuEntry):\n"
      "            print('  ' * depth + 'entry ' + e.DesktopFileID)\n"
      "walk(xdg.Menu.parse(), 0)\n";
  return OutputOf({"/usr/bin/python3", "-c", script});
}

// The value of key in the file's [Desktop Entry] group, as written.
inline std::string EntryValue(const std::string& path, const std::string& key) {
  std::string text = ReadFile(path);
  size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return "<none>";
  size_t start = at + key.size() + 2;
  return text.substr(start, text.find('\n', start) - start);
}

}  // namespace velva::installer::testing
