// The removal as a plan: the list of steps that undo one installation,
// computed from "uninstall.dat" and the folders of this machine before
// anything is touched. Every path the data names is checked here: it must
// lie inside the folder it belongs to (the uninstaller's own folder for the
// program files, the desktop, start-menu or autostart folder for shortcuts,
// the installation or a placeholder folder for copied files) and is kept as
// that trusted folder plus a relative rest, which the safe removal service
// walks without following links. What fails a check is left out and listed.
#pragma once

#include <string>
#include <vector>

#include "platform/os/registry_store.h"
#include "uninstaller/removal_data.h"

namespace velva::uninstaller {

// The folders of the machine the plan is checked against. Folders are
// native, absolute and end in the separator; "" when unknown (nothing is removed there).
struct RemovalContext {
  std::string ownFolder;          // the uninstaller's folder
  std::string ownProgram;         // the uninstaller's file name in it
  std::string desktop;            // shortcuts of record types 0 and 2, DesktopIcon
  std::string startMenuPrograms;  // the start-menu folder, [StartMenu], types 1 and 3
  std::string autostart;          // type 4
  std::vector<std::string> copyFolders;  // where a type-5 copy may have gone besides ownFolder
  std::string systemFolder;       // where the component registrar of type 9 lives
  bool ownFolderIsFileSystemRoot = false;
  bool ownFolderProtected = false;  // delete-all is refused there
};

// The context of this machine for an uninstaller at `programPath`.
RemovalContext MachineRemovalContext(const std::string& programPath);

enum class StepKind {
  DeleteLink,          // a shortcut: folder + relative, announced when it exists
  DeleteFile,          // a copied file (type 5): announced when it exists
  DeleteListedFile,    // a [Files] entry: announced when deleted, counted
  DeleteRegistryValue,       // only while it holds `extra`, when that is set
  DeleteRegistryKeyIfEmpty,  // no values and no sub-keys left
  RemoveAssociation,   // extension in `name`, program file name in `extra`
  RunRegistrar,        // folder + relative is the program, `arguments`, `extra` = working folder
  RemoveStartMenuFolder,     // when empty: announced, menu files and the folder removed; else
                             // the menu files rewritten for what is left
  RunProgramIfPresent,       // folder + relative (Uninstall2), working folder = folder
  RequireProgramFile,  // fails the program-file phase when folder + relative is no file
  RequireOneRemoved,   // fails it when no DeleteListedFile removed anything
  FailProgramFiles,    // fails it at once (the folder may not be emptied)
  ClearLeftovers,      // temporary and set-aside files of interrupted writes in `folder`
  RemoveEmptyListedFolder,   // a [Dirs] entry in the listed-files mode, announced when empty
  RemoveTree,          // a [Dirs] entry in the delete-all mode
  RemoveFilesInFolder, // every file directly in `folder` (delete-all)
  RemoveFolderIfEmpty, // `folder` itself
  ReportFailure,       // tells the observer when the program-file phase failed
  Announce,            // only the status text
};

struct RemovalStep {
  StepKind kind = StepKind::Announce;
  std::string folder;    // trusted folder, final separator
  std::string relative;  // untrusted rest below it, already normalised
  std::string announce;  // status text, "" for none
  os::RegistryRoot root = os::RegistryRoot::CurrentUser;
  std::string key, name, extra;
  std::vector<std::string> arguments;
  bool programFiles = false;  // skipped once the program-file phase failed
};

struct RemovalPlan {
  std::vector<RemovalStep> steps;
  std::vector<std::string> refused;  // what the data asked for and the checks turned down
};

struct RemovalChoices {
  bool deleteAll = false;  // the check box: previous choices and every file of the folder
};

// The steps of a removal, in the order they run.
RemovalPlan PlanRemoval(const RemovalData& data, const RemovalContext& context,
                        const RemovalChoices& choices);

// The last steps after the removal: the data file, the uninstall scripts and
// helper programs, the uninstaller's own file and then its folder.
RemovalPlan PlanFinalCleanup(const RemovalContext& context);

// The registry key of the system's uninstall entry for this data, "" when
// its name (GUID, else ProgLink) is empty or not one plain key name.
std::string UninstallEntryKey(const RemovalData& data);

}  // namespace velva::uninstaller
