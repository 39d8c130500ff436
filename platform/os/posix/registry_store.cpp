#include "platform/os/registry_store.h"

#include "platform/os/posix/registry_file.h"

#include <functional>

#include "platform/os/file_lock.h"
#include "platform/os/file_replacement.h"
#include "platform/os/folders.h"
#include "platform/os/input_file.h"
#include "platform/os/registry_document.h"
#include "platform/os/posix/xdg_folders.h"
#include "platform/os/special_folders.h"
#include "platform/os/user_rights.h"

namespace velva::os {

namespace {

// A registry file larger than this is not ours to read or rewrite.
constexpr uint64_t kMaxStoreBytes = 16 * 1024 * 1024;

const char* RootName(RegistryRoot root) {
  return root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// The key's path inside its file; classes root lives in the local machine's
// "Software\Classes". "" stands for the root itself.
std::string StorePath(RegistryRoot root, const std::string& key) {
  std::string path = NormalizeRegistryPath(key);
  if (root != RegistryRoot::ClassesRoot) return path;
  if (path.empty() && key.find_first_not_of('\\') != std::string::npos) return "";  // bad name
  return path.empty() ? "Software\\Classes" : "Software\\Classes\\" + path;
}

// The path of a key that may be changed: never a root.
std::string ChangeablePath(RegistryRoot root, const std::string& key) {
  return NormalizeRegistryPath(key).empty() ? "" : StorePath(root, key);
}

// A missing file reads as empty; an unreadable or oversized one fails.
bool ReadStoreFile(const std::string& file, std::string& text) {
  return ReadWholeFile(file, kMaxStoreBytes, text) != WholeFileRead::Failed;
}

bool LoadDocument(RegistryRoot root, RegistryDocument& doc) {
  std::string text;
  if (!ReadStoreFile(RegistryFilePath(root), text)) return false;
  doc.Parse(text, RootName(root));
  return true;
}

// How a change went: the store could not be opened, the change itself was
// refused, or the changed store was (or could not be) written back.
enum class ChangeOutcome { NoStore, Refused, Saved, SaveFailed };

// Loads the store under its lock, applies `change` and writes the store back
// when the change returns true.
ChangeOutcome ChangeStore(RegistryRoot root, const std::function<bool(RegistryDocument&)>& change) {
  if (!RegistryRootWritable(root)) return ChangeOutcome::NoStore;
  std::string file = RegistryFilePath(root);
  if (file.empty()) return ChangeOutcome::NoStore;
  CreateFolders(file.substr(0, file.rfind('/')));
  FileLock lock(file + ".lock");
  RegistryDocument doc;
  if (!lock.held() || !LoadDocument(root, doc)) return ChangeOutcome::NoStore;
  if (!change(doc)) return ChangeOutcome::Refused;
  // Like the other platform's machine keys, the machine store is readable by every user.
  NewFileAccess access =
      root == RegistryRoot::CurrentUser ? NewFileAccess::OwnerOnly : NewFileAccess::ReadableByAll;
  return ReplaceFile(file, doc.Serialize(RootName(root)), access, TemporaryName::Beside)
             ? ChangeOutcome::Saved
             : ChangeOutcome::SaveFailed;
}

}  // namespace

std::string RegistryFilePath(RegistryRoot root) {
  if (root == RegistryRoot::CurrentUser) {
    std::string config = XdgConfigHome();
    return config.empty() ? "" : config + "/drovanix/registry/user.reg";
  }
  return SystemRootPrefix() + "/var/lib/drovanix/registry/machine.reg";
}

bool RegistryCreateKey(RegistryRoot root, const std::string& key) {
  std::string path = ChangeablePath(root, key);
  if (path.empty()) return false;
  return ChangeStore(root, [&](RegistryDocument& doc) {
           if (doc.Find(path)) return false;  // nothing to write
           doc.Create(path);
           return true;
         }) != ChangeOutcome::NoStore;
}

RegistryWriteResult RegistrySetString(RegistryRoot root, const std::string& key,
                                      const std::string& name, const std::string& value) {
  std::string path = ChangeablePath(root, key);
  if (path.empty()) return RegistryWriteResult::KeyFailed;
  ChangeOutcome outcome = ChangeStore(root, [&](RegistryDocument& doc) {
    RegistryKeyRecord& record = doc.Create(path);
    if (RegistryValue* old = RegistryDocument::FindValue(record, name)) {
      old->data = value;
    } else {
      record.values.push_back({name, value});
    }
    return true;
  });
  if (outcome == ChangeOutcome::NoStore) return RegistryWriteResult::KeyFailed;
  return outcome == ChangeOutcome::Saved ? RegistryWriteResult::Written
                                         : RegistryWriteResult::ValueFailed;
}

std::optional<std::string> RegistryGetString(RegistryRoot root, const std::string& key,
                                             const std::string& name) {
  std::string path = StorePath(root, key);
  RegistryDocument doc;
  if (path.empty() || !LoadDocument(root, doc)) return std::nullopt;
  RegistryKeyRecord* record = doc.Find(path);
  RegistryValue* value = record ? RegistryDocument::FindValue(*record, name) : nullptr;
  if (!value) return std::nullopt;
  return value->data;
}

bool RegistryKeyExists(RegistryRoot root, const std::string& key) {
  std::string path = StorePath(root, key);
  RegistryDocument doc;
  return !path.empty() && LoadDocument(root, doc) && doc.Find(path);
}

bool RegistryDeleteValue(RegistryRoot root, const std::string& key, const std::string& name) {
  std::string path = ChangeablePath(root, key);
  if (path.empty()) return false;
  return ChangeStore(root, [&](RegistryDocument& doc) {
           RegistryKeyRecord* record = doc.Find(path);
           RegistryValue* value = record ? RegistryDocument::FindValue(*record, name) : nullptr;
           if (!value) return false;
           record->values.erase(record->values.begin() + (value - record->values.data()));
           return true;
         }) == ChangeOutcome::Saved;
}

bool RegistryDeleteKey(RegistryRoot root, const std::string& key) {
  std::string path = ChangeablePath(root, key);
  if (path.empty()) return false;
  return ChangeStore(root, [&](RegistryDocument& doc) {
           if (!doc.Find(path) || doc.HasSubKeys(path)) return false;
           doc.Erase(path);
           return true;
         }) == ChangeOutcome::Saved;
}

std::vector<std::string> RegistrySubKeys(RegistryRoot root, const std::string& key) {
  std::string path = StorePath(root, key);
  RegistryDocument doc;
  if (!LoadDocument(root, doc)) return {};
  if (!path.empty() && !doc.Find(path)) return {};
  return doc.SubKeys(path);
}

std::vector<std::string> RegistryValueNames(RegistryRoot root, const std::string& key) {
  std::string path = StorePath(root, key);
  RegistryDocument doc;
  RegistryKeyRecord* record = (!path.empty() && LoadDocument(root, doc)) ? doc.Find(path) : nullptr;
  std::vector<std::string> names;
  if (record)
    for (const RegistryValue& value : record->values) names.push_back(value.name);
  return names;
}

}  // namespace velva::os
