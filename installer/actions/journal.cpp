/*
 * Records each change before it is made and reverses the changes on request. Writers report
 * through FileWriting, FolderCreating and RegistryValueSetting, or through the callbacks of
 * Observer, and each report appends a record. Undo walks the records newest first, while Commit
 * only deletes the set-aside copies of replaced files. touched_ keeps a file from being recorded
 * twice in one run, so the first set-aside copy, the file as it was before the run, is the one
 * that comes back.
 */
#include "installer/actions/journal.h"

#include "platform/os/file_changes.h"
#include "platform/os/replacement_leftovers.h"

namespace velva::installer {

namespace {

std::vector<std::string> KeyComponents(const std::string& key) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < key.size()) {
    size_t end = key.find('\\', start);
    if (end == std::string::npos) end = key.size();
    if (end > start) parts.push_back(key.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

void UndoRegistryValue(os::RegistryRoot root, const std::string& key, const std::string& name,
                       const std::optional<std::string>& previous, const std::vector<std::string>& createdKeys) {
  if (previous) os::RegistrySetString(root, key, name, *previous);
  else os::RegistryDeleteValue(root, key, name);
  // Created keys are removed deepest first, and only while they hold no subkeys or values, so a
  // key that was filled meanwhile stays.
  for (auto it = createdKeys.rbegin(); it != createdKeys.rend(); ++it)
    if (os::RegistrySubKeys(root, *it).empty() && os::RegistryValueNames(root, *it).empty())
      os::RegistryDeleteKey(root, *it);
}

}  // namespace

Journal::Record Journal::MakeRecord(Kind kind, const std::string& path, const std::string& aside) {
  Record record;
  record.kind = kind;
  record.path = path;
  record.aside = aside;
  return record;
}

void Journal::FolderCreating(const std::string& path) {
  // Only a path that does not exist yet is recorded, so Undo never removes a folder that was
  // already there.
  if (os::KindOfPath(path) != os::PathKind::Missing) return;
  records_.push_back(MakeRecord(Kind::FolderCreated, path));
}

bool Journal::FileWriting(const std::string& path) {
  if (touched_.count(path)) return true;
  // A plain prefix comparison of the path against the contained root.
  bool below = !containedRoot_.empty() && path.compare(0, containedRoot_.size(), containedRoot_) == 0;
  // A linked folder on the way could send the rename outside the root; false makes the caller skip
  // the write.
  if (below && !os::FoldersBelowAreReal(containedRoot_, path)) return false;
  os::ClearAsideCopiesOf(path);  // an earlier run that was killed left them
  os::PathKind kind = os::KindOfPath(path);
  // A folder at the path is not recorded, so Undo never removes it.
  if (kind == os::PathKind::Folder) return true;
  if (kind == os::PathKind::Missing) {
    records_.push_back(MakeRecord(Kind::FileCreated, path));
    touched_.insert(path);
    return true;
  }
  // The existing file is moved to a unique sibling name, not copied. When no name is found or the
  // move fails, nothing is recorded and the caller must not write.
  std::string aside = os::UniqueSiblingName(path, os::kAsideTag);
  if (aside.empty() || !os::MovePath(path, aside)) return false;
  records_.push_back(MakeRecord(Kind::FileReplaced, path, aside));
  touched_.insert(path);
  return true;
}

void Journal::RegistryValueSetting(os::RegistryRoot root, const std::string& key, const std::string& name) {
  Record record = MakeRecord(Kind::RegistryValue, key);
  record.root = root;
  record.valueName = name;
  // previous is empty when the value was missing, which makes undo delete the value instead of
  // restoring data.
  record.previous = os::RegistryGetString(root, key, name);
  std::string prefix;
  // "A\B\C" checks "A", "A\B" and "A\B\C" in that order and records the missing ones, deepest
  // last.
  for (const std::string& part : KeyComponents(key)) {
    prefix += (prefix.empty() ? "" : "\\") + part;
    if (!os::RegistryKeyExists(root, prefix)) record.createdKeys.push_back(prefix);
  }
  records_.push_back(std::move(record));
}

void Journal::AddUndo(std::function<void()> undo) {
  Record record = MakeRecord(Kind::Custom, "");
  record.undo = std::move(undo);
  records_.push_back(std::move(record));
}

os::ChangeObserver Journal::Observer() {
  os::ChangeObserver observer;
  // The callbacks capture this, so the journal must outlive every copy of the observer.
  // FileWriting's result is not passed on to the writer.
  observer.fileWriting = [this](const std::string& path) { FileWriting(path); };
  observer.folderCreating = [this](const std::string& path) { FolderCreating(path); };
  return observer;
}

void Journal::UndoOne(Record& r) {
  switch (r.kind) {
    case Kind::FolderCreated:
      os::RemoveEmptyFolder(r.path);
      break;
    case Kind::FileCreated:
      // A folder made at the path since is left; only a file there is removed.
      if (os::KindOfPath(r.path) != os::PathKind::Folder) os::RemoveOneFile(r.path);
      break;
    case Kind::FileReplaced:
      if (os::KindOfPath(r.path) != os::PathKind::Folder) os::RemoveOneFile(r.path);
      // The new file is removed first, so the set-aside original can move back to its name.
      os::MovePath(r.aside, r.path);
      break;
    case Kind::RegistryValue:
      UndoRegistryValue(r.root, r.path, r.valueName, r.previous, r.createdKeys);
      break;
    case Kind::Custom:
      if (r.undo) r.undo();
      break;
  }
}

void Journal::Undo() {
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) UndoOne(*it);
  // Clearing touched_ as well lets later writes record the same paths again.
  records_.clear();
  touched_.clear();
}

void Journal::Commit() {
  for (const Record& r : records_)
    if (r.kind == Kind::FileReplaced) os::RemoveOneFile(r.aside);
  records_.clear();
  touched_.clear();
}

}  // namespace velva::installer
