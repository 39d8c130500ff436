// The three Windows programs as the system sees their files: windowed
// programs (GUI subsystem, so no console window opens with them) whose
// command-line output still reaches a starter that collects it, each with
// its icon (resource 1) and its version resource.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/os/process.h"
#include "platform/os/version_resource.h"

namespace os = velva::os;

namespace {

using Bytes = std::vector<uint8_t>;

// A path the build gave in this machine's form (a "/..." path lies on Wine's
// drive Z:), as a Windows program names it.
std::string WindowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

constexpr uint16_t kSubsystemWindowsGui = 2;
constexpr uint16_t kGroupIcon = 14;  // RT_GROUP_ICON
constexpr uint16_t kIcon = 3;        // RT_ICON

uint16_t U16(const Bytes& b, size_t at) { return at + 2 <= b.size() ? uint16_t(b[at] | b[at + 1] << 8) : 0; }
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | uint32_t(U16(b, at + 2)) << 16; }

// Just enough of a PE image to check what the system reads before it starts
// a program: its subsystem and its resources by type and number.
class PeImage {
 public:
  explicit PeImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes_.size() < 64 || bytes_[0] != 'M' || bytes_[1] != 'Z') return;
    const size_t pe = U32(bytes_, 0x3C);
    if (U32(bytes_, pe) != 0x4550) return;  // "PE\0\0"
    const size_t optional = pe + 24, sections = optional + U16(bytes_, pe + 20);
    subsystem_ = U16(bytes_, optional + 68);
    const bool wide = U16(bytes_, optional) == 0x20B;
    resourceRva_ = U32(bytes_, optional + (wide ? 112 : 96) + 2 * 8);
    for (uint16_t i = 0; i < U16(bytes_, pe + 6); ++i) {
      const size_t s = sections + 40 * size_t(i);
      sections_.push_back({U32(bytes_, s + 12), U32(bytes_, s + 16), U32(bytes_, s + 20)});
    }
  }

  uint16_t Subsystem() const { return subsystem_; }

  // The data of resource type/id (its first language); nothing when absent.
  std::optional<Bytes> Resource(uint16_t type, uint16_t id) const {
    if (resourceRva_ == 0) return std::nullopt;
    std::optional<uint32_t> entry = Child(0, type);
    if (entry) entry = Child(*entry, id);
    if (entry) entry = FirstChild(*entry);
    if (!entry) return std::nullopt;
    const std::optional<size_t> data = Offset(resourceRva_ + *entry);
    if (!data) return std::nullopt;
    const std::optional<size_t> at = Offset(U32(bytes_, *data));
    const size_t size = U32(bytes_, *data + 4);
    if (!at || *at + size > bytes_.size()) return std::nullopt;
    return Bytes(bytes_.begin() + ptrdiff_t(*at), bytes_.begin() + ptrdiff_t(*at + size));
  }

 private:
  struct Section {
    uint32_t rva, size, offset;
  };

  std::optional<size_t> Offset(uint32_t rva) const {
    for (const Section& s : sections_)
      if (rva >= s.rva && rva - s.rva < s.size) return size_t(s.offset) + (rva - s.rva);
    return std::nullopt;
  }
  // The entry of the directory at `directory` (an offset in the resource
  // section) with number `id`: the offset it points to.
  std::optional<uint32_t> Child(uint32_t directory, uint16_t id) const {
    const std::optional<size_t> at = Offset(resourceRva_ + directory);
    if (!at) return std::nullopt;
    const size_t count = size_t(U16(bytes_, *at + 12)) + U16(bytes_, *at + 14);
    for (size_t i = 0; i < count; ++i) {
      const size_t e = *at + 16 + 8 * i;
      if (U32(bytes_, e) == id) return U32(bytes_, e + 4) & 0x7FFFFFFFu;
    }
    return std::nullopt;
  }
  std::optional<uint32_t> FirstChild(uint32_t directory) const {
    const std::optional<size_t> at = Offset(resourceRva_ + directory);
    if (!at || U16(bytes_, *at + 12) + U16(bytes_, *at + 14) == 0) return std::nullopt;
    return U32(bytes_, *at + 20) & 0x7FFFFFFFu;
  }

  Bytes bytes_;
  uint16_t subsystem_ = 0;
  uint32_t resourceRva_ = 0;
  std::vector<Section> sections_;
};

// The sizes (pixels across) an icon group lists; 0 in the file means 256.
std::set<int> GroupSizes(const Bytes& group) {
  std::set<int> sizes;
  for (size_t i = 0; i < U16(group, 4) && 6 + 14 * i + 14 <= group.size(); ++i)
    sizes.insert(group[6 + 14 * i] == 0 ? 256 : group[6 + 14 * i]);
  return sizes;
}

struct Program {
  std::string path;
  const char* fileName;
  const char* description;
  const char* internalName;
  std::set<int> iconSizes;  // at least these
};

const Program kPrograms[] = {
    {WindowsPath(GAME_PROGRAM), "Velvadeck.exe", "Velvadeck", "Velvadeck", {16, 24, 32, 48, 64, 128, 256}},
    {WindowsPath(INSTALL_PROGRAM), "install.exe", "Velvadeck Setup", "install", {32}},
    {WindowsPath(UNINSTALL_PROGRAM), "Uninstall.exe", "Velvadeck Deinstallation", "Uninstall", {32}},
};

TEST(ProgramFiles, AreWindowedProgramsWithIconAndVersion) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.path);
    const PeImage image(program.path);
    EXPECT_EQ(image.Subsystem(), kSubsystemWindowsGui);

    const std::optional<Bytes> group = image.Resource(kGroupIcon, 1);
    ASSERT_TRUE(group.has_value()) << "no icon group 1";
    const std::set<int> sizes = GroupSizes(*group);
    EXPECT_TRUE(std::includes(sizes.begin(), sizes.end(), program.iconSizes.begin(), program.iconSizes.end()));
    // Every picture the group names is there.
    for (size_t i = 0; i < U16(*group, 4); ++i)
      EXPECT_TRUE(image.Resource(kIcon, U16(*group, 6 + 14 * i + 12)).has_value()) << "icon entry " << i;

    std::string error;
    const std::optional<os::VersionResource> version = os::LoadVersionResource(program.path, &error);
    ASSERT_TRUE(version.has_value()) << error;
    const std::optional<os::VersionTranslation> translation = version->FirstTranslation();
    ASSERT_TRUE(translation.has_value());
    EXPECT_EQ(translation->language, 0x0407);
    char table[9];
    std::snprintf(table, sizeof table, "%04X%04X", translation->language, translation->codePage);
    const std::pair<const char*, std::string> strings[] = {
        {"CompanyName", "Drovanix"},         {"ProductName", "Velvadeck"},
        {"FileVersion", "0.15"},             {"ProductVersion", "0.15"},
        {"OriginalFilename", program.fileName}, {"FileDescription", program.description},
        {"InternalName", program.internalName}, {"LegalCopyright", "Copyright (C) Drovanix"},
    };
    for (const auto& [name, value] : strings) EXPECT_EQ(version->FindString(table, name), value) << name;

    // The numbers the file properties show: VS_FIXEDFILEINFO after the root's key.
    const Bytes& info = version->Bytes();
    ASSERT_GE(info.size(), 40u + 24u);
    EXPECT_EQ(U32(info, 40), 0xFEEF04BDu);
    EXPECT_EQ(U32(info, 48), 0x0000000Fu) << "file version 0.15";
    EXPECT_EQ(U32(info, 52), 0u);
    EXPECT_EQ(U32(info, 56), 0x0000000Fu) << "product version 0.15";
    EXPECT_EQ(U32(info, 60), 0u);
  }
}

os::ProcessResult RunCollecting(std::vector<std::string> arguments) {
  os::ProcessCommand command;
  command.arguments = std::move(arguments);
  command.output = os::ChildStream::Capture;
  command.errors = os::ChildStream::Capture;
  return os::RunProcess(command, 60000);
}

// A windowed program started with its output collected (by a script, a test,
// "install /? > file") writes there, not to a console of its own.
TEST(ProgramFiles, CommandLineOutputReachesTheStartersPipes) {
  const os::ProcessResult help = RunCollecting({WindowsPath(INSTALL_PROGRAM), "/?"});
  EXPECT_NE(help.output.find("--help"), std::string::npos) << help.output << help.errors;

  const os::ProcessResult usage = RunCollecting({WindowsPath(UNINSTALL_PROGRAM), "/X"});
  EXPECT_EQ(usage.end.exitCode, 1);
  EXPECT_NE(usage.errors.find("usage: uninstall [/Q]"), std::string::npos) << usage.errors;
  EXPECT_EQ(usage.output, "");

  const os::ProcessResult scale = RunCollecting({WindowsPath(GAME_PROGRAM), "--headless", "--scale", "9"});
  EXPECT_NE(scale.errors.find("--scale needs a number from 1 to 4"), std::string::npos) << scale.errors;
}

// The text of this process's console screen, row by row.
std::string ConsoleText() {
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  std::string text;
  if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
    std::wstring row(size_t(info.dwSize.X), L' ');
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
      DWORD read = 0;
      ReadConsoleOutputCharacterW(screen, row.data(), DWORD(row.size()), COORD{0, y}, &read);
      for (DWORD i = 0; i < read; ++i) text += row[i] < 128 ? char(row[i]) : '?';
      text += '\n';
    }
  }
  if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
  return text;
}

// What `program` with `argument`, started from a console of this test's own
// as a windowed program is started from a command prompt (no standard
// handles), leaves on that console's screen.
std::string ScreenAfter(const std::string& program, const std::string& argument) {
  const HANDLE given[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                          GetStdHandle(STD_ERROR_HANDLE)};
  FreeConsole();
  if (!AllocConsole()) return "(no console)";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // all three none
  PROCESS_INFORMATION started{};
  const std::wstring path(program.begin(), program.end());
  std::wstring line = L"\"" + path + L"\" " + std::wstring(argument.begin(), argument.end());
  std::string screen = "(not started)";
  if (CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &started)) {
    WaitForSingleObject(started.hProcess, 60000);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    screen = ConsoleText();
  }
  FreeConsole();
  SetStdHandle(STD_INPUT_HANDLE, given[0]);
  SetStdHandle(STD_OUTPUT_HANDLE, given[1]);
  SetStdHandle(STD_ERROR_HANDLE, given[2]);
  return screen;
}

// Typed in a command prompt ("install /?"), the program writes its output
// and its errors into that console; it opens none of its own.
TEST(ProgramFiles, OutputWithoutRedirectionGoesToTheStartersConsole) {
  const std::string help = ScreenAfter(WindowsPath(INSTALL_PROGRAM), "/?");
  EXPECT_NE(help.find("--extract-only FOLDER"), std::string::npos) << help;
  const std::string usage = ScreenAfter(WindowsPath(UNINSTALL_PROGRAM), "/X");
  EXPECT_NE(usage.find("usage: uninstall [/Q]"), std::string::npos) << usage;
}

}  // namespace
