// What carrying out a removal plan needs from the system, as one interface:
// the uninstaller uses SystemRemovalServices (safe removal, registry store,
// associations, start-menu files, processes); tests and the fuzz target put
// a sandbox or a recorder in its place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/registry_store.h"
#include "platform/os/safe_removal.h"

namespace velva::uninstaller {

class RemovalServices {
 public:
  virtual ~RemovalServices() = default;

  // Files and folders: `folder` is trusted, `relative` checked by the plan
  // (see platform/os/safe_removal.h for the outcomes).
  virtual os::ItemKind Kind(const std::string& folder, const std::string& relative) = 0;
  virtual bool FolderEmpty(const std::string& folder, const std::string& relative) = 0;
  virtual os::RemovalOutcome RemoveFile(const std::string& folder, const std::string& relative) = 0;
  virtual os::RemovalOutcome RemoveEmptyFolder(const std::string& folder, const std::string& relative) = 0;
  virtual os::RemovalOutcome RemoveTree(const std::string& folder, const std::string& relative) = 0;
  virtual os::RemovalOutcome RemoveFilesIn(const std::string& folder) = 0;
  virtual os::RemovalOutcome RemoveFolderIfEmpty(const std::string& folder) = 0;
  // Deletes what interrupted writes left in `folder` and below
  // (platform/os/replacement_leftovers.h).
  virtual void ClearLeftovers(const std::string& folder) = 0;

  // Registry: the value, nullopt when it or its key is missing.
  virtual std::optional<std::string> RegistryValue(os::RegistryRoot root, const std::string& key,
                                                   const std::string& name) = 0;
  // True when the value / key was there and is gone.
  virtual bool DeleteRegistryValue(os::RegistryRoot root, const std::string& key, const std::string& name) = 0;
  // Deletes the key only when it holds neither values nor sub-keys.
  virtual bool DeleteRegistryKeyIfEmpty(os::RegistryRoot root, const std::string& key) = 0;

  // Undoes a file-type association (registry and desktop).
  virtual void RemoveAssociation(const std::string& extension, const std::string& programName) = 0;
  // Removes what makes `folder` (inside `programsFolder`) a sub-menu of the
  // desktop's application menu; the folder itself is not touched.
  virtual void RemoveMenuFiles(const std::string& programsFolder, const std::string& relative) = 0;
  // Rewrites those files for the entries left in the folder.
  virtual void RefreshMenuFiles(const std::string& programsFolder, const std::string& relative) = 0;

  // Runs the program (absolute path) with `arguments` in `workingFolder` and
  // waits; its exit code, or -1 when it could not be started.
  virtual int RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder) = 0;
};

}  // namespace velva::uninstaller
