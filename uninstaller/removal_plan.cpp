/*
 * Turns RemovalData and a RemovalContext into an ordered list of RemovalSteps, refusing any item
 * that fails its checks instead of guessing. PlanRemoval sets the order: shortcuts, previous
 * choices (only when deleting all), task records, the start-menu folder, Uninstall2.exe, program
 * files, a failure report, the uninstall entry, and then a status line that names the refusals.
 * Each path from the data must lie inside a folder the context knows, and each registry name must
 * be a single plain key name. PlanFinalCleanup builds a separate plan for the uninstaller's own
 * files and folder.
 */
#include "uninstaller/removal_plan.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/os/folder_separator.h"
#include "platform/os/protected_folders.h"
#include "platform/os/registry_document.h"
#include "platform/os/safe_removal.h"
#include "platform/os/special_folders.h"
#include "platform/os/user_rights.h"
#include "platform/os/utf8_path.h"
#include "setup_common/folders.h"
#include "setup_common/ini_file.h"
#include "uninstaller/link_extension.h"

namespace velva::uninstaller {

namespace {

constexpr char kUninstallKeyPrefix[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kChoicesKeyPrefix[] = "SOFTWARE\\Drovanix";
constexpr char kFileExtsPrefix[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.";
constexpr const char* kUninstallValues[] = {"DisplayName", "DisplayIcon",  "Publisher",
                                            "URLInfoAbout", "HelpLink", "Contact",
                                            "UninstallString"};
constexpr const char* kChoiceValues[] = {"InstallDir", "StartMenu", "DesktopIcon"};
constexpr const char* kCleanupFiles[] = {"uninstall.dat", "Uninstall.vbs", "Uninstall.js",
                                         "Uninstall1.exe", "Uninstall2.exe"};

// Splits at every '|' and keeps empty fields, so "5|a||b" gives "5", "a", "" and "b". A text
// without '|' gives one field, so fields[0] always exists.
std::vector<std::string> SplitFields(const std::string& record) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t bar = record.find('|'); bar != std::string::npos; bar = record.find('|', start)) {
    fields.push_back(record.substr(start, bar - start));
    start = bar + 1;
  }
  fields.push_back(record.substr(start));
  return fields;
}

// A field past the end reads as empty, so a short record reaches the checks below rather than
// failing on the index.
std::string Field(const std::vector<std::string>& fields, size_t index) {
  return index < fields.size() ? fields[index] : "";
}

bool IsDecimal(const std::string& text) {
  // Allows one optional sign and then at least one digit, 12 characters at most in all: "-12"
  // passes, while "+" and "" fail.
  size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  return text.size() > digits && text.size() <= 12 &&
         std::all_of(text.begin() + digits, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "/", "\" or a drive's root folder ("C:\"): never a folder that holds a
// copied file of its own.
bool RootFolderText(const std::string& folder) {
  // Skips a drive prefix "X:" and then requires all the rest to be separators, so "C:" alone and
  // "" also count as roots.
  const bool drive = folder.size() >= 2 && folder[1] == ':';
  return std::all_of(folder.begin() + (drive ? 2 : 0), folder.end(), os::IsFolderSeparator);
}

// "*.*" below a listed folder, as the status line shows it.
const std::string kAllFilesInside = std::string(os::kFolderSeparatorText) + "*.*";

// A plain name: no separator, not "." or "..", no control character.
bool PlainName(const std::string& name, size_t maxBytes) {
  // maxBytes caps the byte length. The bytes below 0x20 include tab, CR and LF.
  if (name.empty() || name.size() > maxBytes || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return os::IsFolderSeparator(c) || static_cast<unsigned char>(c) < 0x20;
  });
}

// One registry key name (no "\"), as the store would keep it.
bool PlainKeyName(const std::string& name) {
  // The name must come through normalization unchanged, so a name the store would rewrite is
  // refused rather than matched as a different key.
  return PlainName(name, os::kMaxRegistryNameBytes) && os::NormalizeRegistryPath(name) == name;
}

class Planner {
 public:
  Planner(const RemovalData& data, const RemovalContext& context, RemovalPlan& plan)
      : data_(data), context_(context), plan_(plan) {}

  void Refuse(const std::string& what) { plan_.refused.push_back(what); }

  // The returned reference points into plan_.steps and is valid only until the next step is
  // pushed.
  RemovalStep& Add(StepKind kind) {
    plan_.steps.push_back({});
    plan_.steps.back().kind = kind;
    return plan_.steps.back();
  }

  // Finds the first of `folders` that holds `path` (a data text, made native).
  bool Place(const std::string& text, const std::vector<std::string>& folders, RemovalStep& step) {
    // The data text is made native before matching, so stored separators of either kind compare
    // the same way.
    const std::string path = setup::NativePath(text);
    for (const std::string& folder : folders) {
      // Empty and root folders are skipped, so a blank or root entry in the context can never take
      // a path.
      if (folder.empty() || RootFolderText(folder)) continue;
      // The first folder that holds the path wins, and the step keeps the rest of the path
      // relative to that folder.
      if (std::optional<std::string> rest = os::RelativeInside(folder, path)) {
        step.folder = folder;
        step.relative = *rest;
        return true;
      }
    }
    return false;
  }

  // A shortcut file named by the data, inside `folder`. A bare name (the
  // installer made no start-menu folder) names nothing to remove.
  void Link(StepKind kind, const std::string& text, const std::string& folder, const char* what) {
    if (!setup::IsAbsoluteFolderText(text)) return;
    RemovalStep step;
    step.kind = kind;
    // The text must end in the platform's shortcut extension and lie inside `folder`; otherwise it
    // is refused, labelled with `what`.
    if (!EndsWith(text, kLinkExtension) || !Place(text, {folder}, step))
      return Refuse(std::string(what) + ": " + text);
    step.announce = "  " + setup::NativePath(text);
    plan_.steps.push_back(step);
  }

  // A start-menu shortcut of a task; the sub-folders it made inside this
  // installation's start-menu folder go with it once they are empty.
  void StartMenuLink(const std::string& text) {
    // Comparing the step count with `before` shows whether Link added a step. A bare or refused
    // link adds none, and then no folders follow.
    const size_t before = plan_.steps.size();
    Link(StepKind::DeleteLink, text, context_.startMenuPrograms, "start-menu shortcut");
    if (plan_.steps.size() == before || data_.startMenu.empty()) return;
    const std::string link = plan_.steps.back().relative;
    RemovalStep menu;
    if (!Place(data_.startMenu, {context_.startMenuPrograms}, menu)) return;
    // The trailing separator keeps a folder "App" from matching a link in "App2".
    const std::string own = menu.relative + os::kFolderSeparator;
    if (link.compare(0, own.size(), own) != 0) return;
    // Walks up from the link toward the installation's folder, deepest first. With own "App\" and
    // link "App\Sub\Deep\x.lnk" it adds "App\Sub\Deep" and then "App\Sub", and stops at the
    // separator that ends own.
    for (size_t slash = link.rfind(os::kFolderSeparator); slash != std::string::npos && slash > own.size();
         slash = link.rfind(os::kFolderSeparator, slash - 1)) {
      RemovalStep& folder = Add(StepKind::RemoveEmptyListedFolder);
      folder.folder = context_.startMenuPrograms;
      folder.relative = link.substr(0, slash);
    }
  }

  void Shortcuts() {
    // These fixed shortcuts go through Link directly, so no sub-folder steps follow them.
    for (const std::string& link : data_.startMenuLinks)
      if (!link.empty()) Link(StepKind::DeleteLink, link, context_.startMenuPrograms, "start-menu shortcut");
    if (!data_.desktopIcon.empty())
      Link(StepKind::DeleteLink, data_.desktopIcon, context_.desktop, "desktop shortcut");
  }

  void DeleteKeyIfEmpty(os::RegistryRoot root, const std::string& key) {
    RemovalStep& step = Add(StepKind::DeleteRegistryKeyIfEmpty);
    step.root = root;
    step.key = key;
  }

  void DeleteValue(os::RegistryRoot root, const std::string& key, const std::string& name) {
    RemovalStep& step = Add(StepKind::DeleteRegistryValue);
    step.root = root;
    step.key = key;
    step.name = name;
  }

  void PreviousChoices() {
    if (data_.guid.empty()) return;
    // The GUID becomes one key name, and a GUID that could reach a different key is refused.
    if (!PlainKeyName(data_.guid)) return Refuse("previous choices of GUID " + data_.guid);
    const std::string key = std::string(kChoicesKeyPrefix) + "\\" + data_.guid;
    // The three values come first, then the GUID key, then its parent, each key only once it is
    // empty.
    for (const char* name : kChoiceValues) DeleteValue(os::RegistryRoot::CurrentUser, key, name);
    DeleteKeyIfEmpty(os::RegistryRoot::CurrentUser, key);
    DeleteKeyIfEmpty(os::RegistryRoot::CurrentUser, kChoicesKeyPrefix);
  }

  void Record(const std::string& record) {
    const std::vector<std::string> fields = SplitFields(record);
    // A record whose first field is not a decimal number is refused whole.
    if (!IsDecimal(fields[0])) return Refuse("removal record " + record);
    // Codes 0 and 2 are desktop shortcuts, 1 and 3 start-menu shortcuts, 4 autostart, 5 a copied
    // file, 6 a registry value, 9 a component (taken from field 2) and 10 an association; any
    // other code is refused.
    switch (setup::ParseWholeNumber(fields[0])) {
      case 0: case 2: return Link(StepKind::DeleteLink, Field(fields, 1), context_.desktop, "desktop shortcut");
      case 1: case 3: return StartMenuLink(Field(fields, 1));
      case 4: return Link(StepKind::DeleteLink, Field(fields, 1), context_.autostart, "autostart shortcut");
      case 5: return CopiedFile(Field(fields, 1));
      case 6: return RegistryValue(fields);
      case 9: return Registrar(Field(fields, 2));
      case 10: return Association(Field(fields, 1), Field(fields, 2));
      default: return Refuse("removal record " + record);
    }
  }

  void CopiedFile(const std::string& path) {
    // The own folder is tried first, then each copy folder in order.
    std::vector<std::string> folders = {context_.ownFolder};
    folders.insert(folders.end(), context_.copyFolders.begin(), context_.copyFolders.end());
    RemovalStep step;
    step.kind = StepKind::DeleteFile;
    if (path.empty() || !Place(path, folders, step)) return Refuse("copied file: " + path);
    step.announce = "  " + setup::NativePath(path);
    plan_.steps.push_back(step);
  }

  void RegistryValue(const std::vector<std::string>& fields) {
    const std::string rootText = Field(fields, 1);
    std::optional<os::RegistryRoot> root =
        IsDecimal(rootText) ? os::RegistryRootFromNumber(setup::ParseWholeNumber(rootText)) : std::nullopt;
    // The key is normalized before use, and a key that normalizes to empty is refused.
    const std::string key = os::NormalizeRegistryPath(Field(fields, 2));
    if (!root || key.empty()) return Refuse("registry value: " + rootText + "|" + Field(fields, 2));
    const os::RegistryRoot which = root.value_or(os::RegistryRoot::CurrentUser);
    DeleteValue(which, key, Field(fields, 3));
    DeleteKeyIfEmpty(which, key);
  }

  // The system's registrar takes the component back; only components that
  // came with the program files are named, and only our own registrar runs.
  void Registrar(const std::string& component) {
    RemovalStep step;
    step.kind = StepKind::RunRegistrar;
    RemovalStep placed;
    // A system folder must be known, and the component must lie inside the own folder; otherwise
    // the record is refused.
    if (context_.systemFolder.empty() || !Place(component, {context_.ownFolder}, placed))
      return Refuse("component: " + component);
    step.folder = context_.systemFolder;
    step.relative = "regsvr32.exe";
    const std::string path = placed.folder + placed.relative;
    step.arguments = {"/S", "/U", path};
    // `extra` is the component's folder with its final separator, so "C:\App\lib\x.dll" gives
    // "C:\App\lib\". The executor passes it as the third argument of RunAndWait.
    step.extra = path.substr(0, path.find_last_of(os::kFolderSeparator) + 1);
    plan_.steps.push_back(step);
  }

  void Association(const std::string& extension, const std::string& program) {
    // The extension may be at most 64 bytes, must not start with a dot, and may use only letters,
    // digits and "_", "-", "+" and ".".
    bool extensionOk = PlainName(extension, 64) && extension[0] != '.' &&
                       std::all_of(extension.begin(), extension.end(), [](char c) {
                         return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                                c == '+' || c == '.';
                       });
    // The program and ".ext" must each be a single plain key name before any key is planned.
    if (!extensionOk || !PlainName(program, 255) || !PlainKeyName(program) || !PlainKeyName("." + extension))
      return Refuse("association: " + extension + "|" + program);
    // The registry steps come before the RemoveAssociation step.
    AssociationKeys(extension, program);
    RemovalStep& step = Add(StepKind::RemoveAssociation);
    step.name = extension;
    step.extra = program;
  }

  // The unnamed value of `key` (only while it holds `data`, when that is
  // set), then the key once nothing is left in it.
  void ClassesKey(const std::string& key, const std::string& data = "") {
    // The data goes into `extra`, so the executor removes the value only while it holds that data;
    // an empty data removes it unconditionally. The name stays empty, which selects the unnamed
    // value.
    RemovalStep& value = Add(StepKind::DeleteRegistryValue);
    value.root = os::RegistryRoot::ClassesRoot;
    value.key = key;
    value.extra = data;
    DeleteKeyIfEmpty(os::RegistryRoot::ClassesRoot, key);
  }

  // What the installer wrote for the association, deepest keys first. The
  // extension's key is another program's once it names another file type.
  void AssociationKeys(const std::string& extension, const std::string& program) {
    const std::string app = "Applications\\" + program;
    ClassesKey(app + "\\shell\\open\\command");
    for (const std::string& key : {app + "\\shell\\open", app + "\\shell", app})
      DeleteKeyIfEmpty(os::RegistryRoot::ClassesRoot, key);
    const std::string type = extension + "_auto_file";
    ClassesKey(type + "\\DefaultIcon");
    ClassesKey(type);
    // Only this value is conditional: it goes only while ".ext" still names "<ext>_auto_file".
    ClassesKey("." + extension, type);
    const std::string fileExts = std::string(kFileExtsPrefix) + extension;
    RemovalStep& value = Add(StepKind::DeleteRegistryValue);
    value.root = os::RegistryRoot::CurrentUser;
    value.key = fileExts;
    // The per-user Application value goes only while it still names this program.
    value.name = "Application";
    value.extra = program;
    DeleteKeyIfEmpty(os::RegistryRoot::CurrentUser, fileExts);
  }

  void StartMenuFolder() {
    if (data_.startMenu.empty()) return;
    RemovalStep step;
    step.kind = StepKind::RemoveStartMenuFolder;
    if (!Place(data_.startMenu, {context_.startMenuPrograms}, step))
      return Refuse("start-menu folder: " + data_.startMenu);
    step.announce = "  " + setup::NativePath(data_.startMenu);
    plan_.steps.push_back(step);
  }

  // A name below the own folder from [Files], [Dirs] or ProgExe.
  std::optional<std::string> Listed(const std::string& text) {
    // Text with a leading separator or any ':' is refused; the rest is normalized relative to the
    // own folder.
    if (text.empty() || os::IsFolderSeparator(text[0]) || text.find(':') != std::string::npos)
      return std::nullopt;
    return os::NormalizeRelative(setup::NativePath(text));
  }

  RemovalStep& AddFileStep(StepKind kind, const std::string& relative = "") {
    RemovalStep& step = Add(kind);
    step.folder = context_.ownFolder;
    step.relative = relative;
    // programFiles marks the step to be skipped once the program-file phase has failed.
    step.programFiles = true;
    return step;
  }

  void ProgramFiles(bool deleteAll) {
    const std::string& own = context_.ownFolder;
    // An unknown own folder or a file-system root fails the whole phase. The plan still gets a
    // FailProgramFiles step, so the failure is reported later.
    if (own.empty() || context_.ownFolderIsFileSystemRoot) {
      Refuse("program files in " + (own.empty() ? std::string("an unknown folder") : own));
      AddFileStep(StepKind::FailProgramFiles);
      return;
    }
    // Deleting all in a protected folder is refused, but a listed removal in that folder can still
    // go ahead.
    if (deleteAll && context_.ownFolderProtected) {
      Refuse("delete all in the protected folder " + own);
      AddFileStep(StepKind::FailProgramFiles);
      return;
    }
    std::optional<std::string> program = Listed(data_.progExe);
    // A ProgExe that is not a relative listed name fails the phase at once, and the later
    // program-file steps are skipped.
    if (!program) AddFileStep(StepKind::FailProgramFiles);
    else AddFileStep(StepKind::RequireProgramFile, *program);
    // ClearLeftovers is planned only outside protected folders.
    if (!context_.ownFolderProtected) AddFileStep(StepKind::ClearLeftovers);
    if (deleteAll) DeleteAll();
    else ListedFiles();
  }

  void DeleteAll() {
    const std::string& own = context_.ownFolder;
    for (const std::string& dir : data_.dirs) {
      std::optional<std::string> rest = Listed(dir);
      if (!rest) {
        Refuse("folder: " + dir);
        continue;
      }
      AddFileStep(StepKind::Announce).announce = "  " + own + *rest + kAllFilesInside;
      AddFileStep(StepKind::RemoveTree, *rest);
    }
    // Folder trees go first, then the files directly in the own folder, then the folder itself if
    // it ended up empty.
    AddFileStep(StepKind::Announce).announce = "  " + own + "*.*";
    AddFileStep(StepKind::RemoveFilesInFolder);
    AddFileStep(StepKind::RemoveFolderIfEmpty);
  }

  void ListedFiles() {
    const std::string& own = context_.ownFolder;
    for (const std::string& file : data_.files) {
      std::optional<std::string> rest = Listed(file);
      if (!rest) {
        Refuse("file: " + file);
        continue;
      }
      AddFileStep(StepKind::DeleteListedFile, *rest).announce = "  " + own + *rest;
    }
    // This step comes after every listed file, so it sees the final count.
    AddFileStep(StepKind::RequireOneRemoved);
    // Listed folders come after the files and go only once they are empty.
    for (const std::string& dir : data_.dirs) {
      std::optional<std::string> rest = Listed(dir);
      if (!rest) {
        Refuse("folder: " + dir);
        continue;
      }
      AddFileStep(StepKind::RemoveEmptyListedFolder, *rest).announce = "  " + own + *rest + kAllFilesInside;
    }
  }

  void UninstallEntry() {
    const std::string key = UninstallEntryKey(data_);
    if (key.empty()) {
      // An empty name means no entry was recorded, so nothing is refused; a name that is not plain
      // is refused.
      const std::string& name = data_.guid.empty() ? data_.progLink : data_.guid;
      if (!name.empty()) Refuse("uninstall entry " + name);
      return;
    }
    for (const char* name : kUninstallValues) DeleteValue(os::RegistryRoot::LocalMachine, key, name);
    // The entry is announced after its values and before its key.
    Add(StepKind::Announce).announce = "  " + key;
    DeleteKeyIfEmpty(os::RegistryRoot::LocalMachine, key);
    // A user's own installation is listed in the user's part (Windows).
    if (os::UninstallListRoot() != os::RegistryRoot::CurrentUser) return;
    for (const char* name : kUninstallValues) DeleteValue(os::RegistryRoot::CurrentUser, key, name);
    DeleteKeyIfEmpty(os::RegistryRoot::CurrentUser, key);
  }

 private:
  const RemovalData& data_;
  const RemovalContext& context_;
  RemovalPlan& plan_;
};

std::string FileName(const std::string& path) {
  size_t slash = path.find_last_of(os::kFolderSeparator);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "Completed" only when nothing the data named was turned down; otherwise
// the status line names what stayed.
std::string FinalStatus(const RemovalPlan& plan, const std::string& completed) {
  if (plan.refused.empty()) return completed;
  // With refusals "a", "b" and "c", the status reads "...: a and 2 more".
  std::string status = "Not removed (failed a safety check): " + plan.refused.front();
  if (plan.refused.size() > 1) status += " and " + std::to_string(plan.refused.size() - 1) + " more";
  return status;
}

}  // namespace

std::string UninstallEntryKey(const RemovalData& data) {
  const std::string& name = data.guid.empty() ? data.progLink : data.guid;
  // A name that is not a single plain key name gives an empty key, and the callers treat that as
  // no entry.
  return PlainKeyName(name) ? kUninstallKeyPrefix + name : "";
}

RemovalContext MachineRemovalContext(const std::string& programPath) {
  RemovalContext context;
  size_t slash = programPath.find_last_of(os::kFolderSeparator);
  // A relative path, or one without a separator, gives an empty context. ProgramFiles then
  // refuses, and PlanFinalCleanup returns an empty plan.
  if (!os::Utf8Path(programPath).is_absolute() || slash == std::string::npos) return context;
  // ownFolder keeps its final separator, so paths are built by plain concatenation.
  context.ownFolder = programPath.substr(0, slash + 1);
  context.ownProgram = FileName(programPath);
  context.desktop = os::ShellFolderPath(0);
  context.startMenuPrograms = os::ShellFolderPath(2);
  context.autostart = os::ShellFolderPath(7);
  context.copyFolders = setup::PlaceholderFolders();
  context.systemFolder = setup::SpecialFolder(-2);
  context.ownFolderIsFileSystemRoot = os::IsFileSystemRoot(context.ownFolder);
  context.ownFolderProtected = os::IsProtectedFolder(context.ownFolder);
  return context;
}

RemovalPlan PlanRemoval(const RemovalData& data, const RemovalContext& context,
                        const RemovalChoices& choices) {
  RemovalPlan plan;
  Planner planner(data, context, plan);
  planner.Shortcuts();
  // Previous choices are cleared only when everything is deleted.
  if (choices.deleteAll) planner.PreviousChoices();
  for (const std::string& record : data.records)
    if (!record.empty()) planner.Record(record);
  planner.StartMenuFolder();
  // Uninstall2.exe runs only when present, and before any program file is removed.
  if (!context.ownFolder.empty()) {
    RemovalStep& second = planner.Add(StepKind::RunProgramIfPresent);
    second.folder = context.ownFolder;
    second.relative = "Uninstall2.exe";
  }
  planner.ProgramFiles(choices.deleteAll);
  // The failure report comes after the program-file phase and before the uninstall entry.
  planner.Add(StepKind::ReportFailure);
  planner.UninstallEntry();
  // This comes last, so FinalStatus sees every refusal the planning made.
  planner.Add(StepKind::Announce).announce = "  " + FinalStatus(plan, data.texts[kCompleted]);
  return plan;
}

RemovalPlan PlanFinalCleanup(const RemovalContext& context) {
  RemovalPlan plan;
  if (context.ownFolder.empty()) return plan;
  std::vector<std::string> names(std::begin(kCleanupFiles), std::end(kCleanupFiles));
  // The uninstaller's own file name is added only when it is a plain name.
  if (PlainName(context.ownProgram, 255)) names.push_back(context.ownProgram);
  for (const std::string& name : names) {
    RemovalStep step;
    step.kind = StepKind::DeleteFile;
    step.folder = context.ownFolder;
    step.relative = name;
    plan.steps.push_back(step);
  }
  // The folder is the last step and goes only if the deletions left it empty.
  RemovalStep folder;
  folder.kind = StepKind::RemoveFolderIfEmpty;
  folder.folder = context.ownFolder;
  plan.steps.push_back(folder);
  return plan;
}

}  // namespace velva::uninstaller
