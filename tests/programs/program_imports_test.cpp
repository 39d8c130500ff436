// The delivered Windows programs import only libraries the system knows by
// name (its KnownDLLs, always mapped from the system folder). Any other
// library a program imported would first be looked for in the program's own
// folder, so a file of that name put there (a setup in a downloads folder)
// would run inside the program, with its rights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/programs/pe_imports.h"

namespace {

using velva::testing::ReadPeImports;

// The KnownDLLs of Windows 10 and 11 that a desktop program may import,
// with ntdll.dll, which the system maps into every process itself.
const std::set<std::string>& KnownLibraries() {
  static const std::set<std::string> known = {
      "advapi32.dll", "clbcatq.dll", "combase.dll",  "comdlg32.dll", "coml2.dll",   "difxapi.dll",
      "gdi32.dll",    "gdiplus.dll", "imagehlp.dll", "imm32.dll",    "kernel32.dll", "msctf.dll",
      "msvcrt.dll",   "normaliz.dll", "nsi.dll",     "ntdll.dll",    "ole32.dll",   "oleaut32.dll",
      "psapi.dll",    "rpcrt4.dll",  "sechost.dll",  "setupapi.dll", "shcore.dll",  "shell32.dll",
      "shlwapi.dll",  "user32.dll",  "wldap32.dll",  "ws2_32.dll"};
  return known;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The common controls 6 come through the side-by-side assembly that the
// program's manifest names, before any folder is searched.
bool ManifestNamesCommonControls(const std::string& program) {
  std::ifstream in(program, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  return bytes.find("name=\"Microsoft.Windows.Common-Controls\"") != std::string::npos;
}

// The imported libraries of `program` that some folder's file could stand in for.
std::vector<std::string> SearchedImports(const std::string& program, const std::vector<std::string>& imports) {
  std::vector<std::string> searched;
  for (const std::string& library : imports) {
    const std::string name = Lower(library);
    if (KnownLibraries().count(name) || name.rfind("api-ms-win-", 0) == 0) continue;
    if (name == "comctl32.dll" && ManifestNamesCommonControls(program)) continue;
    searched.push_back(library);
  }
  return searched;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

TEST(ProgramImports, DeliveredProgramsImportOnlyKnownLibraries) {
  std::vector<std::string> programs = {VELVADECK_PROGRAM, INSTALL_PROGRAM, UNINSTALL_PROGRAM};
#ifdef SETUP_PROGRAM
  programs.push_back(SETUP_PROGRAM);
#endif
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    const velva::testing::PeImports imports = ReadPeImports(program);
    ASSERT_EQ(imports.error, "");
    // The reader sees the table at all: every program calls into kernel32.
    std::vector<std::string> names(imports.libraries.size());
    std::transform(imports.libraries.begin(), imports.libraries.end(), names.begin(), Lower);
    EXPECT_NE(std::find(names.begin(), names.end(), "kernel32.dll"), names.end()) << Joined(imports.libraries);
    EXPECT_EQ(Joined(SearchedImports(program, imports.libraries)), "")
        << "imports: " << Joined(imports.libraries);
  }
}

TEST(ProgramImports, UnreadableFilesAreReportedNotPassed) {
  EXPECT_NE(ReadPeImports(VELVA_TEST_DATA_DIR "/no such program.exe").error, "");
  // A text file, and a program cut off inside its headers.
  EXPECT_EQ(ReadPeImports(__FILE__).error, "no PE signature");
  std::ifstream in(INSTALL_PROGRAM, std::ios::binary);
  std::string head(512, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  const std::string cut = testing::TempDir() + "cut_program.exe";
  std::ofstream(cut, std::ios::binary).write(head.data(), std::streamsize(head.size()));
  EXPECT_NE(ReadPeImports(cut).error, "");
}

}  // namespace
