/*
 * Reads, copies and replaces files by path, either anywhere or confined beneath a root folder.
 * Each path is split into a folder, opened as a descriptor, and a leaf name resolved against that
 * descriptor; the Beneath variants walk the relative path one folder at a time without following
 * links. Writes never change the target in place: ReplaceAt fills a new sibling through
 * FileReplacement and renames it over the leaf, so a reader sees either the old file or the new
 * one, whole. Fd owns each descriptor and closes it when it goes out of scope.
 */
#include "platform/os/file_changes.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "platform/os/file_replacement.h"
#include "platform/os/folder_handle.h"

namespace velva::os {

namespace {

// Move-only owner of a descriptor, where -1 means none. Move assignment closes the held descriptor
// first, so OpenFolderBeneath steps to a child folder and releases its parent in one assignment.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// A path without a slash lives in ".", and one whose only slash comes first lives in "/": "x"
// gives "." and "x", "/x" gives "/" and "x", and "a/b/" gives "a/b" with an empty leaf, which
// callers reject.
void SplitPath(const std::string& path, std::string& folder, std::string& leaf) {
  size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  leaf = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Produces eight lowercase hex digits. When getrandom does not fill all four bytes, the process id
// is mixed into the value so that names still differ between processes.
std::string RandomHex() {
  unsigned int value = 0;
  if (getrandom(&value, sizeof value, 0) != sizeof value) value ^= unsigned(getpid()) * 2654435761u;
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// Copies everything readable from `from` into the new file.
bool CopyStream(int from, FileReplacement& to) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!to.Write(buffer, size_t(n))) return false;
  }
}

// Replaces leaf in the folder dirFd with what fill writes, through the one
// file replacement: a flushed sibling renamed over it.
bool ReplaceAt(int dirFd, const std::string& leaf, NewFileAccess access,
               const std::function<bool(FileReplacement&)>& fill) {
  if (leaf.empty() || leaf == "." || leaf == "..") return false;
  // The handle gets its own duplicate, so the caller's descriptor stays open and stays owned by
  // its Fd. If duplication fails the handle is not open, and Begin refuses it.
  FolderHandle folder = FolderHandle::FromNative(fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
  FileReplacement file;
  // Each step runs only if the one before succeeded: fill runs only on a started replacement, and
  // Commit only when fill succeeded. On any failure the partly written sibling is deleted and the
  // old leaf is left untouched.
  return file.Begin(folder, leaf, access, TemporaryName::Unique) && fill(file) && file.Commit();
}

Fd OpenFolderOf(const std::string& path, std::string& leaf) {
  std::string folder;
  SplitPath(path, folder, leaf);
  return Fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The folder holding relative below root, reached without following links.
Fd OpenFolderBeneath(const std::string& root, const std::string& relative, std::string& leaf) {
  // Example: root "/r" with relative "a//b/c" opens "/r/a", skips the empty part, opens "/r/a/b"
  // and leaves "c" as the leaf. Each step opens with O_NOFOLLOW, so a linked folder on the way
  // fails the open, the Fd is no longer ok and the loop ends.
  Fd current(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  size_t start = 0;
  while (current.ok()) {
    size_t slash = relative.find('/', start);
    if (slash == std::string::npos) {
      leaf = relative.substr(start);
      break;
    }
    std::string part = relative.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    // A ".." could climb above root, so it ends the walk rather than being resolved.
    if (part == "..") return Fd();
    current = Fd(openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  // Rejects a trailing slash, which leaves the leaf empty, and a leaf that names the folder itself
  // or its parent.
  if (leaf.empty() || leaf == "." || leaf == "..") return Fd();
  return current;
}

bool ReadAllAt(int dirFd, const std::string& leaf, size_t limit, std::string& out) {
  out.clear();
  // O_NONBLOCK keeps the open from hanging on a pipe or device, which the regular-file check then
  // refuses. O_NOFOLLOW refuses a leaf that is a link.
  Fd fd(openat(dirFd, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd.ok() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (uint64_t(info.st_size) > limit) return false;
  out.resize(size_t(info.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = read(fd.get(), out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  out.resize(done);
  // Reads at most the size fstat reported. A file that shrank in the meantime ends short and
  // fails, and bytes added after fstat are left unread.
  return done == size_t(info.st_size);
}

bool CopyInto(const std::string& source, int dirFd, const std::string& leaf) {
  Fd from(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!from.ok() || fstat(from.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Any execute bit on the source makes the copy 0755, otherwise 0644, and both are set exactly,
  // whatever the file-creation mask says.
  const NewFileAccess access = (info.st_mode & 0111) ? NewFileAccess::ProgramForAll : NewFileAccess::ReadableByAll;
  return ReplaceAt(dirFd, leaf, access, [&](FileReplacement& to) { return CopyStream(from.get(), to); });
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat info {};
  // lstat reports a link as Link rather than as its target. An empty path or any stat failure
  // reads as Missing.
  if (path.empty() || lstat(path.c_str(), &info) != 0) return PathKind::Missing;
  if (S_ISREG(info.st_mode)) return PathKind::File;
  if (S_ISDIR(info.st_mode)) return PathKind::Folder;
  if (S_ISLNK(info.st_mode)) return PathKind::Link;
  return PathKind::Other;
}

bool IsFolderFollowingLinks(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

long long RegularFileSize(const std::string& path) {
  struct stat info {};
  if (path.empty() || lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<long long>(info.st_size);
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111);
}

// True when every folder between root and the path's leaf is a real folder, not a link. Example:
// root "/srv/" and path "/srv/a/b/f" trim the root to "/srv", then check "/srv/a" and "/srv/a/b";
// neither the root nor the leaf is checked.
bool FoldersBelowAreReal(const std::string& root, const std::string& path) {
  std::string base = root;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base.empty() || path.size() <= base.size() + 1 || path.compare(0, base.size(), base) != 0 ||
      path[base.size()] != '/')
    return false;
  size_t last = path.rfind('/');
  for (size_t slash = path.find('/', base.size() + 1); slash != std::string::npos && slash <= last;
       slash = path.find('/', slash + 1)) {
    if (KindOfPath(path.substr(0, slash)) != PathKind::Folder) return false;
  }
  return true;
}

bool CreateOneFolder(const std::string& path) { return !path.empty() && mkdir(path.c_str(), 0755) == 0; }

bool RemoveOneFile(const std::string& path) {
  PathKind kind = KindOfPath(path);
  // Removes files, links and other non-folders; a link is removed itself, not its target.
  return kind != PathKind::Missing && kind != PathKind::Folder && unlink(path.c_str()) == 0;
}

bool RemoveEmptyFolder(const std::string& path) {
  return KindOfPath(path) == PathKind::Folder && rmdir(path.c_str()) == 0;
}

bool MovePath(const std::string& from, const std::string& to) {
  return !from.empty() && !to.empty() && rename(from.c_str(), to.c_str()) == 0;
}

std::string UniqueSiblingName(const std::string& path, const std::string& tag) {
  std::string folder, leaf;
  SplitPath(path, folder, leaf);
  if (leaf.empty()) return "";
  // Names are hidden and keep at most 160 characters of the leaf, e.g. leaf "app" with tag "old"
  // becomes ".app.old-" followed by eight hex digits. Up to 100 names are tried, and an empty
  // result means none was free or the leaf was empty.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "." + leaf.substr(0, 160) + "." + tag + "-" + RandomHex();
    std::string candidate = (folder == "/" ? "/" : folder + "/") + name;
    if (KindOfPath(candidate) == PathKind::Missing) return candidate;
  }
  return "";
}

bool CopyFileReplacing(const std::string& source, const std::string& target) {
  std::string leaf;
  Fd folder = OpenFolderOf(target, leaf);
  return folder.ok() && CopyInto(source, folder.get(), leaf);
}

bool ReadFileLimited(const std::string& path, size_t limit, std::string& out) {
  std::string leaf;
  Fd folder = OpenFolderOf(path, leaf);
  return folder.ok() && ReadAllAt(folder.get(), leaf, limit, out);
}

bool ReplaceFileBeneath(const std::string& root, const std::string& relative, std::string_view data,
                        bool executable) {
  std::string leaf;
  Fd folder = OpenFolderBeneath(root, relative, leaf);
  const NewFileAccess access = executable ? NewFileAccess::ProgramForAll : NewFileAccess::ReadableByAll;
  return folder.ok() && ReplaceAt(folder.get(), leaf, access, [&](FileReplacement& file) { return file.Write(data); });
}

bool CopyFileBeneath(const std::string& source, const std::string& root, const std::string& relative) {
  std::string leaf;
  Fd folder = OpenFolderBeneath(root, relative, leaf);
  return folder.ok() && CopyInto(source, folder.get(), leaf);
}

bool ReadFileBeneath(const std::string& root, const std::string& relative, size_t limit,
                     std::string& out) {
  std::string leaf;
  Fd folder = OpenFolderBeneath(root, relative, leaf);
  return folder.ok() && ReadAllAt(folder.get(), leaf, limit, out);
}

}  // namespace velva::os
