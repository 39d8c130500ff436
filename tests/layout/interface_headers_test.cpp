// Interfaces name no toolkit and no system: outside the folders of a view
// (fltk/, win32/) or of a backend (posix/, windows/), and outside the tests,
// no header includes FLTK, X11 or POSIX headers or names an FLTK type.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = fs::path(VELVA_TEST_DATA_DIR) / ".." / "..";

// Headers that still show their toolkit, each until its window is split into
// an interface and its view. Remove an entry once its header is clean.
const std::set<std::string> kNotYetSplit = {};

const std::regex kForbidden(
    R"re((#\s*include\s*[<"](FL/|X11/|unistd\.h|fcntl\.h|sys/|dirent\.h|signal\.h|spawn\.h))|\bFl_\w)re");

// True for a path inside a view's, a backend's or the tests' folder (or a
// build tree at the top).
bool Exempt(const fs::path& relative) {
  static const std::set<std::string> folders = {"fltk", "win32", "posix", "windows", "tests", ".git"};
  if (relative.begin() != relative.end() && relative.begin()->string().rfind("build", 0) == 0) return true;
  for (const fs::path& part : relative)
    if (folders.count(part.string())) return true;
  return false;
}

// The first line of `file` that breaks the rule; empty when none does.
std::string FirstForbiddenLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (std::regex_search(line, kForbidden)) return line;
  return "";
}

std::vector<fs::path> InterfaceHeaders() {
  std::vector<fs::path> headers;
  const fs::path root = fs::canonical(kSourceRoot);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), root);
    if (it->is_directory() && Exempt(relative)) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (it->is_regular_file() && (ext == ".h" || ext == ".hpp" || ext == ".H")) headers.push_back(relative);
  }
  std::sort(headers.begin(), headers.end());
  return headers;
}

TEST(InterfaceHeaders, NameNoToolkitAndNoPosixHeader) {
  const std::vector<fs::path> headers = InterfaceHeaders();
  ASSERT_GT(headers.size(), 100u) << "source tree not found at " << kSourceRoot;
  std::set<std::string> stillShowing;
  for (const fs::path& header : headers) {
    const std::string line = FirstForbiddenLine(kSourceRoot / header);
    if (line.empty()) continue;
    if (kNotYetSplit.count(header.generic_string())) {
      stillShowing.insert(header.generic_string());
      continue;
    }
    ADD_FAILURE() << header.generic_string() << ": " << line;
  }
  // An entry whose header is clean (or gone) is dropped from the list.
  for (const std::string& entry : kNotYetSplit)
    EXPECT_TRUE(stillShowing.count(entry)) << entry << " no longer needs its exception";
}

TEST(InterfaceHeaders, TheRuleSeesWhatItForbids) {
  for (const char* line : {"#include <FL/Fl_Window.H>", "#include <X11/Xlib.h>", "#include <unistd.h>",
                           "#  include <sys/stat.h>", "#include \"dirent.h\"", "class Fl_Widget;",
                           "#include <signal.h>", "#include <spawn.h>", "#include <fcntl.h>"})
    EXPECT_TRUE(std::regex_search(std::string(line), kForbidden)) << line;
  for (const char* line : {"#include <string>", "#include \"platform/ui/window_driver.h\"",
                           "// the FLTK form lives in fltk/", "int Fl = 0;"})
    EXPECT_FALSE(std::regex_search(std::string(line), kForbidden)) << line;
  EXPECT_TRUE(Exempt("platform/ui/fltk/label_fit.h"));
  EXPECT_TRUE(Exempt("platform/os/posix/x.h"));
  EXPECT_TRUE(Exempt("build-windows/x.h"));
  EXPECT_FALSE(Exempt("platform/ui/message_box.h"));
  EXPECT_FALSE(Exempt("tools/builder/x.h"));
}

}  // namespace
