/*
 * Removes files and folders inside a given absolute folder without following links below it.
 * Locate normalises the relative path and opens the starting folder. It then descends one
 * component at a time with openat and O_NOFOLLOW, handing back an open parent descriptor plus the
 * last name. Every removal then works on that descriptor with the *at calls, so a link in an
 * intermediate component is refused rather than followed. Tree removal recurses through
 * RemoveEntry and EmptyTreeContent under TreeLimits. These keep it on the starting mount, within
 * kMaxTreeDepth levels, and out of protected folders.
 */
#include "platform/os/safe_removal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

#include "platform/os/posix/folder_identity.h"

namespace velva::os {

namespace {

using posix::FolderIdentity;

// Nested folders a tree removal descends into; deeper ones are left in place.
constexpr int kMaxTreeDepth = 256;

// Every folder open is read-only, is not inherited across exec, and must name a folder, giving
// ENOTDIR otherwise. The opens below the start add O_NOFOLLOW, which makes a link fail with ELOOP.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// An open descriptor that closes itself.
class Fd {
 public:
  // -1 means empty; only non-negative descriptors are ever closed.
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  // Move assignment swaps, so the descriptor held before goes to `other` and closes when `other`
  // dies. In Locate the previous `current` closes as `next` leaves scope at the end of each pass.
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Splits on every '/' and keeps empty parts. "a//b/" gives "a", "", "b", "". Because the loop runs
// while start <= size, a trailing slash yields a final empty part and "" alone yields one empty
// part.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Puts '/' between parts; it is only fed lists without empty parts, as NormalizeRelative drops
// them.
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
  return out;
}

// The parent folder of the last component, opened from the trusted folder
// without following links; `last` receives that component's name.
struct Located {
  // Any other value means `parent` is not open and `last` is empty, so callers test this first.
  RemovalOutcome problem = RemovalOutcome::Removed;  // Removed = found
  Fd parent;
  std::string last;
};

// ENOENT means the item or a folder on the way is gone. ELOOP (a link met under O_NOFOLLOW) and
// ENOTDIR (a non-folder on the way) are refusals. Anything else, such as EACCES, is a failure.
RemovalOutcome OutcomeOfOpenError(int error) {
  return error == ENOENT ? RemovalOutcome::Missing
         : (error == ELOOP || error == ENOTDIR) ? RemovalOutcome::Refused
                                                : RemovalOutcome::Failed;
}

// Example: folder "/srv" with relative "a/./b/../c" normalises to "a/c". Only "a" is opened below
// /srv, and `last` is "c". A relative that is empty, absolute or climbs above its start is Refused
// before anything is opened.
Located Locate(const std::string& folder, const std::string& relative) {
  Located result;
  std::optional<std::string> normal = NormalizeRelative(relative);
  if (folder.empty() || folder[0] != '/' || !normal) {
    result.problem = RemovalOutcome::Refused;
    return result;
  }
  // The starting folder is opened by path, so links within `folder` itself are followed; only
  // components of `relative` are not.
  Fd current(open(folder.c_str(), kFolderFlags));
  if (!current.ok()) {
    result.problem = OutcomeOfOpenError(errno);
    return result;
  }
  std::vector<std::string> parts = Split(*normal);
  // Opens every component but the last, each relative to the descriptor of the one before.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    Fd next(openat(current.get(), parts[i].c_str(), kFolderFlags | O_NOFOLLOW));
    if (!next.ok()) {
      result.problem = OutcomeOfOpenError(errno);
      return result;
    }
    current = std::move(next);
  }
  result.parent = std::move(current);
  result.last = parts.back();
  return result;
}

// Looks at the entry itself, so for a link it reports the link and not its target.
bool LinkStat(int parentFd, const std::string& name, struct stat& st) {
  return fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Reads errno, so it must run straight after unlinkat with no other call in between.
RemovalOutcome UnlinkOutcome(int result) {
  if (result == 0) return RemovalOutcome::Removed;
  return errno == ENOENT ? RemovalOutcome::Missing : RemovalOutcome::Failed;
}

// Lets the owner change the folder's entries (the read-only attribute of the
// other platform does not protect entries here, a folder without write
// permission does).
void MakeWritable(int folderFd) {
  // Adds owner write and search only when one of them is missing. The mask 07777 keeps the
  // permission, setuid, setgid and sticky bits. Failures are ignored and surface later as failed
  // removals.
  struct stat st;
  if (fstat(folderFd, &st) == 0 && (st.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR))
    fchmod(folderFd, (st.st_mode & 07777) | S_IWUSR | S_IXUSR);
}

// What a tree removal keeps to: the mount of the folder it started in, and
// no protected folder on the way down (a bind mount could show one inside).
struct TreeLimits {
  // Descriptor of the folder the tree removal started in; SameMount compares each sub-folder
  // against it.
  int rootFd;
  // Device and inode pairs that are never descended into, read once per tree removal.
  std::set<FolderIdentity> protectedIds;
};

// Declared ahead because it and RemoveEntry call each other.
bool EmptyTreeContent(int folderFd, const TreeLimits& limits, int depth);

// Removes one entry of an opened folder; sub-folders are emptied first.
bool RemoveEntry(int folderFd, const std::string& name, const TreeLimits& limits, int depth) {
  struct stat st;
  // An entry already gone counts as removed; any other failure to look fails this entry.
  if (!LinkStat(folderFd, name, st)) return errno == ENOENT;
  // Non-folders, links included, are unlinked by name, and a concurrent removal (ENOENT) still
  // counts as success.
  if (!S_ISDIR(st.st_mode)) return unlinkat(folderFd, name.c_str(), 0) == 0 || errno == ENOENT;
  // A folder that is too deep or protected is left in place and reported as not removed, which
  // makes the whole tree Failed.
  if (depth >= kMaxTreeDepth || limits.protectedIds.count({st.st_dev, st.st_ino})) return false;
  Fd child(openat(folderFd, name.c_str(), kFolderFlags | O_NOFOLLOW));
  if (!child.ok()) return false;
  struct stat opened;
  if (fstat(child.get(), &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
    return false;  // replaced between the look and the open
  if (!posix::SameMount(limits.rootFd, child.get())) return false;  // another file system
  // Depth grows by one per level, so descent stops after kMaxTreeDepth nested levels.
  bool emptied = EmptyTreeContent(child.get(), limits, depth + 1);
  // The folder is removed only if every entry inside it went.
  return emptied && unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0;
}

// The entry names of an opened folder (the descriptor stays usable).
bool ReadNames(int folderFd, std::vector<std::string>& names) {
  // Works on a duplicate because closedir closes the descriptor given to fdopendir. The duplicate
  // shares the read offset, hence rewinddir to list from the start even after an earlier read.
  int dupFd = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (dupFd < 0) return false;
  DIR* dir = fdopendir(dupFd);
  if (!dir) {
    close(dupFd);
    return false;
  }
  rewinddir(dir);
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // Skipping . and .. lets an empty folder give an empty list.
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return true;
}

bool EmptyTreeContent(int folderFd, const TreeLimits& limits, int depth) {
  // Removing entries needs write and search permission on the folder itself, so this comes before
  // the listing.
  MakeWritable(folderFd);
  std::vector<std::string> names;
  if (!ReadNames(folderFd, names)) return false;
  bool all = true;
  // The removal runs before `&& all`, so one failure does not stop the remaining entries from
  // being tried.
  for (const std::string& name : names) all = RemoveEntry(folderFd, name, limits, depth) && all;
  return all;
}

// Opens the folder `name` below `parentFd` for removal: no link, same file
// system, not protected.
RemovalOutcome OpenRemovableFolder(int parentFd, const std::string& name, Fd& out) {
  // Removed here means opened and allowed. A link seen by LinkStat is Refused before the open, and
  // a link swapped in afterwards fails the O_NOFOLLOW open with ELOOP, which is also Refused.
  struct stat st;
  if (!LinkStat(parentFd, name, st)) return OutcomeOfOpenError(errno);
  if (!S_ISDIR(st.st_mode)) return RemovalOutcome::Refused;
  out = Fd(openat(parentFd, name.c_str(), kFolderFlags | O_NOFOLLOW));
  if (!out.ok()) return OutcomeOfOpenError(errno);
  if (posix::ProtectedAt(parentFd, out.get(), posix::ProtectedFolderIdentities()))
    return RemovalOutcome::Refused;
  return RemovalOutcome::Removed;
}

}  // namespace

// Drops empty and "." parts and lets ".." cancel the last kept part. A ".." with nothing to
// cancel, an absolute path, or no parts left gives nullopt. Example: "x/../y//" becomes "y", and
// "x/.." becomes nullopt.
std::optional<std::string> NormalizeRelative(const std::string& relative) {
  if (relative.empty() || relative[0] == '/') return std::nullopt;
  std::vector<std::string> kept;
  for (const std::string& part : Split(relative)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (kept.empty()) return std::nullopt;
      kept.pop_back();
    } else {
      kept.push_back(part);
    }
  }
  if (kept.empty()) return std::nullopt;
  return Join(kept);
}

// Example: folder "/home/u" and path "/home/u/a/b" give "a/b". "/home/user" fails the '/' check
// after the prefix. The folder itself fails the length check. Folder "/" returns the whole
// normalised path.
std::optional<std::string> RelativeInside(const std::string& folder, const std::string& path) {
  if (folder.empty() || folder[0] != '/' || path.empty() || path[0] != '/') return std::nullopt;
  // Both as normalised component lists: the path must extend the folder.
  std::optional<std::string> base = folder == "/" ? std::optional<std::string>("") : NormalizeRelative(folder.substr(1));
  std::optional<std::string> full = NormalizeRelative(path.substr(1));
  if (!base || !full) return std::nullopt;
  if (base->empty()) return full;
  if (full->size() <= base->size() + 1 || full->compare(0, base->size(), *base) != 0 ||
      (*full)[base->size()] != '/')
    return std::nullopt;
  return full->substr(base->size() + 1);
}

// Folders are refused; a link or other non-folder is unlinked itself.
RemovalOutcome RemoveFileInside(const std::string& folder, const std::string& relative) {
  Located at = Locate(folder, relative);
  if (at.problem != RemovalOutcome::Removed) return at.problem;
  struct stat st;
  if (!LinkStat(at.parent.get(), at.last, st)) return OutcomeOfOpenError(errno);
  if (S_ISDIR(st.st_mode)) return RemovalOutcome::Refused;
  return UnlinkOutcome(unlinkat(at.parent.get(), at.last.c_str(), 0));
}

// The target must be a folder, not a link and not protected. Removal then fails with Failed unless
// the folder is empty.
RemovalOutcome RemoveEmptyFolderInside(const std::string& folder, const std::string& relative) {
  Located at = Locate(folder, relative);
  if (at.problem != RemovalOutcome::Removed) return at.problem;
  Fd target;
  RemovalOutcome opened = OpenRemovableFolder(at.parent.get(), at.last, target);
  if (opened != RemovalOutcome::Removed) return opened;
  return UnlinkOutcome(unlinkat(at.parent.get(), at.last.c_str(), AT_REMOVEDIR));
}

// A non-folder at the path is simply unlinked. A folder is emptied under limits rooted at itself,
// and any entry left behind makes the result Failed without removing the folder.
RemovalOutcome RemoveTreeInside(const std::string& folder, const std::string& relative) {
  Located at = Locate(folder, relative);
  if (at.problem != RemovalOutcome::Removed) return at.problem;
  struct stat st;
  if (!LinkStat(at.parent.get(), at.last, st)) return OutcomeOfOpenError(errno);
  if (!S_ISDIR(st.st_mode)) return UnlinkOutcome(unlinkat(at.parent.get(), at.last.c_str(), 0));
  Fd target;
  RemovalOutcome opened = OpenRemovableFolder(at.parent.get(), at.last, target);
  if (opened != RemovalOutcome::Removed) return opened;
  // The protected set is read once here and shared by the whole recursion.
  const TreeLimits limits{target.get(), posix::ProtectedFolderIdentities()};
  bool emptied = EmptyTreeContent(target.get(), limits, 0);
  if (!emptied) return RemovalOutcome::Failed;
  return UnlinkOutcome(unlinkat(at.parent.get(), at.last.c_str(), AT_REMOVEDIR));
}

// Unlinks the non-folder entries directly in `folder`, links included, and leaves sub-folders
// alone. Protection is judged through the folder's ".." descriptor, and failing to open ".." is a
// refusal.
RemovalOutcome RemoveFilesDirectlyIn(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return RemovalOutcome::Refused;
  Fd target(open(folder.c_str(), kFolderFlags));
  if (!target.ok()) return OutcomeOfOpenError(errno);
  Fd parent(openat(target.get(), "..", kFolderFlags));
  if (!parent.ok() || posix::ProtectedAt(parent.get(), target.get(), posix::ProtectedFolderIdentities()))
    return RemovalOutcome::Refused;
  MakeWritable(target.get());
  std::vector<std::string> names;
  if (!ReadNames(target.get(), names)) return RemovalOutcome::Failed;
  bool all = true;
  for (const std::string& name : names) {
    struct stat st;
    // Entries that cannot be looked at are skipped and do not affect the result.
    if (!LinkStat(target.get(), name, st) || S_ISDIR(st.st_mode)) continue;
    all = (unlinkat(target.get(), name.c_str(), 0) == 0 || errno == ENOENT) && all;
  }
  return all ? RemovalOutcome::Removed : RemovalOutcome::Failed;
}

// Trailing slashes are cut, then the path is split at its last '/'. "/a/b/" becomes parent "/a"
// and name "b"; "/a" becomes parent "/" and name "a"; "/" alone is Refused.
RemovalOutcome RemoveFolderIfEmpty(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return RemovalOutcome::Refused;
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.find_last_of('/');
  if (path == "/" || slash == std::string::npos) return RemovalOutcome::Refused;
  std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  return RemoveEmptyFolderInside(parent, path.substr(slash + 1));
}

// A refused or failed walk gives Refused and a missing one gives None. The last component is
// reported as it is, so a link is Link whatever it points at.
ItemKind ItemKindInside(const std::string& folder, const std::string& relative) {
  Located at = Locate(folder, relative);
  if (at.problem == RemovalOutcome::Missing) return ItemKind::None;
  if (at.problem != RemovalOutcome::Removed) return ItemKind::Refused;
  struct stat st;
  if (!LinkStat(at.parent.get(), at.last, st)) return errno == ENOENT ? ItemKind::None : ItemKind::Refused;
  if (S_ISLNK(st.st_mode)) return ItemKind::Link;
  if (S_ISDIR(st.st_mode)) return ItemKind::Folder;
  if (S_ISREG(st.st_mode)) return ItemKind::File;
  return ItemKind::Other;
}

// Also false when the item is missing, not a folder, a link, or unreadable, so false does not mean
// non-empty.
bool FolderEmptyInside(const std::string& folder, const std::string& relative) {
  Located at = Locate(folder, relative);
  if (at.problem != RemovalOutcome::Removed) return false;
  Fd target(openat(at.parent.get(), at.last.c_str(), kFolderFlags | O_NOFOLLOW));
  std::vector<std::string> names;
  return target.ok() && ReadNames(target.get(), names) && names.empty();
}

}  // namespace velva::os
