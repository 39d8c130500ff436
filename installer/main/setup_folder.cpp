// Temporary setup folder: private creation, start-up unpacking, shallow removal.
#include "installer/package/setup_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "installer/package/guid_text.h"
#include "installer/package/package_reader.h"

namespace velva::installer {

std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  if (base.back() != '/') base += '/';
  return base;
}

std::string CreateSetupFolder(const std::string& base) {
  std::string folder = base + NewGuidText() + "/";
  if (mkdir(folder.c_str(), 0700) != 0) return "";
  return folder;
}

void RemoveSetupFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return;
  }
  std::vector<std::string> names;
  while (dirent* d = readdir(dir)) names.push_back(d->d_name);
  for (const std::string& name : names) {
    struct stat st;
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
      unlinkat(fd, name.c_str(), 0);
  }
  closedir(dir);
  rmdir(folder.c_str());
}

std::string OwnProgramFolder() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "";
  std::string path(buf.data(), size_t(n));
  return path.substr(0, path.rfind('/') + 1);
}

StartupResult PrepareSetupFolder(const std::string& programPath, const std::function<bool()>& retryAfterLogin) {
  StartupResult r;
  std::string exeDir = OwnProgramFolder();
  setenv("SetupExeDir", exeDir.c_str(), 1);
  r.setupFolder = CreateSetupFolder(TemporaryFolder());
  if (r.setupFolder.empty() && retryAfterLogin && retryAfterLogin())
    r.setupFolder = CreateSetupFolder(TemporaryFolder());
  if (r.setupFolder.empty()) {
    r.error = "The temporary setup folder could not be created.";
    return r;
  }
  r.configPath = r.setupFolder + "setup.ini";
  OpenPackage(programPath);
  r.unpacked = ExtractPackage(r.setupFolder, "");
  r.error = CurrentPackage().error;
  ClosePackage();
  return r;
}

}  // namespace velva::installer
