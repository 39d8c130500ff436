/*
 * Keeps registry keys and string values in text files, one for the user and one for the machine,
 * each read and rewritten whole. The classes root has no file of its own; its keys live under
 * Software\Classes in the machine file. Reads load the file into a RegistryDocument without a
 * lock. Changes go through ChangeStore, which holds a flock on a sibling ".lock" file, loads the
 * document, applies a callback and replaces the file by renaming a fully written temporary file
 * over it. Readers therefore see either the old file or the new one.
 */
#include "platform/os/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/os/registry_document.h"
#include "platform/os/special_folders.h"
#include "platform/os/user_rights.h"

namespace velva::os {

namespace {

// A registry file larger than this is not ours to read or rewrite.
constexpr off_t kMaxStoreBytes = 16 * 1024 * 1024;

const char* RootName(RegistryRoot root) {
  // The classes root is named HKEY_LOCAL_MACHINE because its keys are stored in the machine file.
  return root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// The key's path inside its file; classes root lives in the local machine's
// "Software\Classes". "" stands for the root itself.
std::string StorePath(RegistryRoot root, const std::string& key) {
  std::string path = NormalizeRegistryPath(key);
  if (root != RegistryRoot::ClassesRoot) return path;
  // A key such as "A\x01" normalises to "" and must not turn into Software\Classes itself, whereas
  // "" or "\" does mean the classes root.
  if (path.empty() && key.find_first_not_of('\\') != std::string::npos) return "";  // bad name
  return path.empty() ? "Software\\Classes" : "Software\\Classes\\" + path;
}

// The path of a key that may be changed: never a root.
std::string ChangeablePath(RegistryRoot root, const std::string& key) {
  // Rejecting keys that normalise to "" stops the classes root from being created or deleted as
  // Software\Classes.
  return NormalizeRegistryPath(key).empty() ? "" : StorePath(root, key);
}

// Holds an exclusive flock on the store's ".lock" file while alive.
class StoreLock {
 public:
  explicit StoreLock(const std::string& file) {
    fd_ = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock is retried after a signal interruption; any other error closes the descriptor, so
    // held() reports false.
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        close(fd_);
        fd_ = -1;
      }
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) close(fd_);  // closing drops the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A missing file reads as empty; an unreadable or oversized one fails.
bool ReadStoreFile(const std::string& file, std::string& text) {
  text.clear();
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing file yields an empty document, so the first change starts a fresh store.
  if (fd < 0) return errno == ENOENT;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxStoreBytes;
  if (ok) {
    text.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (ok && done < text.size()) {
      ssize_t got = read(fd, text.data() + done, text.size() - done);
      if (got < 0 && errno == EINTR) continue;
      // A read that returns 0 before st_size bytes have arrived, as when the file shrank, fails
      // the load.
      ok = got > 0;
      if (ok) done += static_cast<size_t>(got);
    }
  }
  close(fd);
  return ok;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// Writes a sibling temporary file and renames it over the store. Like the
// other platform's machine keys, the machine store is readable by every user.
bool ReplaceStoreFile(const std::string& file, const std::string& text, mode_t mode) {
  // The process id keeps the temporary names of different processes apart; O_TRUNC reuses one that
  // a run with the same id left behind.
  std::string temp = file + ".tmp." + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  // fsync before rename keeps the rename from making visible a file whose data is not yet written.
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;  // whatever the umask
  ok = (close(fd) == 0) && ok;
  if (ok && rename(temp.c_str(), file.c_str()) == 0) return true;
  // On any failure the temporary file is removed and the store is left as it was.
  unlink(temp.c_str());
  return false;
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
  std::error_code error;
  // Errors are ignored here; a folder that cannot be made shows up as a failed lock or load below.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  // The lock is taken before loading, so two changers cannot both read the same old text and lose
  // one change.
  StoreLock lock(file);
  RegistryDocument doc;
  if (!lock.held() || !LoadDocument(root, doc)) return ChangeOutcome::NoStore;
  if (!change(doc)) return ChangeOutcome::Refused;
  mode_t mode = root == RegistryRoot::CurrentUser ? 0600 : 0644;
  return ReplaceStoreFile(file, doc.Serialize(RootName(root)), mode) ? ChangeOutcome::Saved
                                                                      : ChangeOutcome::SaveFailed;
}

}  // namespace

std::optional<RegistryRoot> RegistryRootFromNumber(int64_t number) {
  switch (static_cast<uint32_t>(number)) {
    case 0x80000000u: return RegistryRoot::ClassesRoot;
    case 0x80000001u: return RegistryRoot::CurrentUser;
    case 0x80000002u: return RegistryRoot::LocalMachine;
    default: return std::nullopt;
  }
}

uint32_t RegistryRootNumber(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return 0x80000000u;
    case RegistryRoot::CurrentUser: return 0x80000001u;
    case RegistryRoot::LocalMachine: return 0x80000002u;
  }
  return 0;
}

std::string RegistryFilePath(RegistryRoot root) {
  if (root == RegistryRoot::CurrentUser) {
    std::string config = XdgConfigHome();
    return config.empty() ? "" : config + "/drovanix/registry/user.reg";
  }
  // Every root other than the current user, the classes root included, uses the machine file below
  // SystemRootPrefix().
  return SystemRootPrefix() + "/var/lib/drovanix/registry/machine.reg";
}

bool RegistryRootWritable(RegistryRoot root) {
  return root == RegistryRoot::CurrentUser || EffectiveUserIsRoot();
}

bool RegistryCreateKey(RegistryRoot root, const std::string& key) {
  std::string path = ChangeablePath(root, key);
  if (path.empty()) return false;
  return ChangeStore(root, [&](RegistryDocument& doc) {
           // An existing key gives Refused, not NoStore, so the call still returns true without
           // rewriting the file.
           if (doc.Find(path)) return false;  // nothing to write
           doc.Create(path);
           return true;
         }) != ChangeOutcome::NoStore;
}

RegistryWriteResult RegistrySetString(RegistryRoot root, const std::string& key,
                                      const std::string& name, const std::string& value) {
  std::string path = ChangeablePath(root, key);
  if (path.empty()) return RegistryWriteResult::KeyFailed;
  // The callback always returns true, so the outcome is NoStore, Saved or SaveFailed, mapped to
  // KeyFailed, Written or ValueFailed.
  ChangeOutcome outcome = ChangeStore(root, [&](RegistryDocument& doc) {
    // Create also adds any missing parent keys.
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
  // StorePath, not ChangeablePath: for the classes root an empty key reads Software\Classes, while
  // the user and machine roots give "" here.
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
           // The value's index comes from its distance to the start of the vector's data.
           record->values.erase(record->values.begin() + (value - record->values.data()));
           return true;
         }) == ChangeOutcome::Saved;
}

bool RegistryDeleteKey(RegistryRoot root, const std::string& key) {
  std::string path = ChangeablePath(root, key);
  if (path.empty()) return false;
  return ChangeStore(root, [&](RegistryDocument& doc) {
           // A key with subkeys is refused, because Erase would leave them behind.
           if (!doc.Find(path) || doc.HasSubKeys(path)) return false;
           doc.Erase(path);
           return true;
         }) == ChangeOutcome::Saved;
}

std::vector<std::string> RegistrySubKeys(RegistryRoot root, const std::string& key) {
  std::string path = StorePath(root, key);
  RegistryDocument doc;
  if (!LoadDocument(root, doc)) return {};
  // An empty path lists the top-level keys of the user or machine file.
  if (!path.empty() && !doc.Find(path)) return {};
  return doc.SubKeys(path);
}

std::vector<std::string> RegistryValueNames(RegistryRoot root, const std::string& key) {
  std::string path = StorePath(root, key);
  RegistryDocument doc;
  // An empty path gives no names, so values of the user or machine root are never listed.
  RegistryKeyRecord* record = (!path.empty() && LoadDocument(root, doc)) ? doc.Find(path) : nullptr;
  std::vector<std::string> names;
  if (record)
    for (const RegistryValue& value : record->values) names.push_back(value.name);
  return names;
}

}  // namespace velva::os
