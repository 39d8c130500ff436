// The roll-back journal of one installation: every file, folder, shortcut,
// menu file, registry value and association the run makes is recorded before
// it is made, and every file the run replaces is first renamed aside. Undo
// takes everything back in reverse order, leaving the machine as it was;
// Commit keeps the installation and deletes the renamed-aside copies.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/os/change_observer.h"
#include "platform/os/registry_store.h"

namespace velva::installer {

class Journal {
 public:
  Journal() = default;
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Files below root (the installation folder) are only ever renamed aside
  // when every folder between root and them is a real folder, so a link
  // planted there cannot move a file elsewhere.
  void SetContainedRoot(const std::string& root) { containedRoot_ = root; }

  // Before a folder (absolute native path) is created.
  void FolderCreating(const std::string& path);

  // Before the file at path (absolute native) is created or replaced. A file
  // or link already there is renamed aside first, so the caller writes a new
  // one; a path this run already wrote is not recorded twice; a folder there
  // is left alone (the write will fail). Copies of the file that a killed
  // run set aside are deleted first. False when the existing file could not
  // be set aside: the caller must not write then.
  bool FileWriting(const std::string& path);

  // Before a registry string value is set: remembers its old data (or that
  // it was missing) and which keys on its path are missing.
  void RegistryValueSetting(os::RegistryRoot root, const std::string& key, const std::string& name);

  // Any other step to take back, run in its place in reverse order.
  void AddUndo(std::function<void()> undo);

  // Callbacks that report the changes of platform writers to this journal.
  os::ChangeObserver Observer();

  // Takes back every recorded change, newest first; the journal is empty
  // afterwards. Steps that cannot be taken back (a folder someone filled
  // meanwhile) are skipped.
  void Undo();

  // Keeps the changes: deletes the renamed-aside copies; empty afterwards.
  void Commit();

  size_t Size() const { return records_.size(); }

 private:
  enum class Kind { FolderCreated, FileCreated, FileReplaced, RegistryValue, Custom };
  struct Record {
    Kind kind = Kind::Custom;
    std::string path;   // folder or file; the registry key for values
    std::string aside;  // FileReplaced: where the old file waits
    os::RegistryRoot root = os::RegistryRoot::CurrentUser;
    std::string valueName;
    std::optional<std::string> previous;  // old data of the value
    std::vector<std::string> createdKeys;  // deepest last
    std::function<void()> undo;
  };
  static Record MakeRecord(Kind kind, const std::string& path, const std::string& aside = "");
  static void UndoOne(Record& record);

  std::vector<Record> records_;
  std::set<std::string> touched_;  // files already recorded in this run
  std::string containedRoot_;
};

}  // namespace velva::installer
