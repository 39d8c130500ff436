// Paths of the setup programs take their separator from the platform layer
// (platform/os/folder_separator.h): no "/" written into the installer's, the
// uninstaller's or setup_common's sources outside the windows' views. What a
// "/" may still stand for there: a web address ("https://"), a command-line
// option ("/Q"), both separators accepted when a path is read ("\\/"), and
// the few literals listed below with their reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = fs::path(VELVA_TEST_DATA_DIR) / ".." / "..";

const char* const kScannedFolders[] = {"installer", "uninstaller", "setup_common"};

// (file, literal as written in the source) pairs where a "/" is no path.
const std::set<std::pair<std::string, std::string>> kNoPath = {
    // Options may start with "-" in place of "/": the key is rewritten to its "/" form.
    {"installer/main/setup_options.cpp", "'/'"},
    // The command-line help tells the user that "-" stands for "/".
    {"installer/main/install_command.cpp", R"("\"-\" steht auch fuer \"/\"; unbekannte Optionen werden uebergangen.")"},
    {"installer/main/install_command.cpp", R"("\"-\" may stand for \"/\"; unknown options are ignored.")"},
    // --show-config names a setup.ini value as group/key.
    {"installer/config/show_config.cpp", R"("/")"},
    // A configuration text starting with "/" is an absolute POSIX path on every system.
    {"setup_common/folders.cpp", "'/'"},
    // The start-menu folders sort as if separated by "/" on every system.
    {"installer/wizard/start_menu_tree.cpp", "'/'"},
};

// Sources whose paths are still written with "/", each until it takes the
// separator from the platform layer. Remove an entry once its file is clean.
const std::set<std::string> kNotYetConverted = {};

// The windows' views (fltk/, win32/) are not scanned.
bool Exempt(const fs::path& relative) {
  for (const fs::path& part : relative)
    if (part == "fltk" || part == "win32") return true;
  return false;
}

// The string and character literals of a C++ source, comments left out.
std::vector<std::string> Literals(const std::string& text) {
  std::vector<std::string> literals;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (text[i] == '"' || (text[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
      size_t end = i + 1;
      while (end < text.size() && text[end] != text[i]) end += text[end] == '\\' ? 2 : 1;
      literals.push_back(text.substr(i, end - i + 1));
      i = end;
    }
  }
  return literals;
}

// True when every "/" in the literal is allowed without an entry in kNoPath:
// a web address, an option alone ("/q") or in a help text ("/P:FOLDER", "/?"),
// or the two separators accepted when a path is read.
bool AllowedSlash(const std::string& literal) {
  static const std::regex kOption(R"re("/[A-Za-z?]")re");
  static const std::regex kOtherSlash(R"re(/(?![A-Z?](?![A-Za-z])))re");
  if (literal == R"("\\/")" || literal == R"("/\\")" || std::regex_match(literal, kOption)) return true;
  if (literal.find("://") != std::string::npos) return true;
  return !std::regex_search(literal, kOtherSlash);
}

std::vector<std::string> SlashLiterals(const fs::path& relative) {
  std::ifstream in(kSourceRoot / relative);
  std::stringstream text;
  text << in.rdbuf();
  std::string kept;
  std::istringstream lines(text.str());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("#include", 0) != 0) kept += line + "\n";
  std::vector<std::string> found;
  for (const std::string& literal : Literals(kept))
    if (!AllowedSlash(literal) && !kNoPath.count({relative.generic_string(), literal})) found.push_back(literal);
  return found;
}

std::vector<fs::path> ScannedSources() {
  std::vector<fs::path> sources;
  const fs::path root = fs::canonical(kSourceRoot);
  for (const char* folder : kScannedFolders) {
    for (auto it = fs::recursive_directory_iterator(root / folder); it != fs::recursive_directory_iterator(); ++it) {
      const fs::path relative = fs::relative(it->path(), root);
      if (it->is_directory() && Exempt(relative)) {
        it.disable_recursion_pending();
        continue;
      }
      const std::string ext = it->path().extension().string();
      if (it->is_regular_file() && (ext == ".h" || ext == ".cpp")) sources.push_back(relative);
    }
  }
  std::sort(sources.begin(), sources.end());
  return sources;
}

TEST(PathLiterals, FindsSlashesOutsideUrlsOptionsAndComments) {
  const std::string source =
      "// a/b\n/* c/d */ x = \"https://x.org/a\"; y = \"/Q\"; z = \"\\\\/\"; "
      "h = \"use /P:FOLDER or /?\"; w = folder + \"/\" + name; c = '/'; n = 0x2F'00; "
      "s = \"a\\\"/b\"; p = \"/Program Files/\"; u = \"/usr\";";
  std::vector<std::string> flagged;
  for (const std::string& literal : Literals(source))
    if (!AllowedSlash(literal)) flagged.push_back(literal);
  EXPECT_EQ(flagged, (std::vector<std::string>{"\"/\"", "'/'", "\"a\\\"/b\"", "\"/Program Files/\"",
                                               "\"/usr\""}));
}

TEST(PathLiterals, SetupSourcesTakeTheSeparatorFromThePlatform) {
  const std::vector<fs::path> sources = ScannedSources();
  ASSERT_GT(sources.size(), 40u) << "source tree not found at " << kSourceRoot;
  std::set<std::string> stillSlashed;
  for (const fs::path& source : sources) {
    const std::vector<std::string> found = SlashLiterals(source);
    if (found.empty()) continue;
    if (kNotYetConverted.count(source.generic_string())) {
      stillSlashed.insert(source.generic_string());
      continue;
    }
    for (const std::string& literal : found) ADD_FAILURE() << source.generic_string() << ": " << literal;
  }
  for (const std::string& entry : kNotYetConverted)
    EXPECT_TRUE(stillSlashed.count(entry)) << entry << " no longer needs its exception";
}

}  // namespace
