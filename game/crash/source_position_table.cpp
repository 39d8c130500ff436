// Source positions from the line table made at build time: for programs whose
// debug information no tool on the running system reads (Windows).
#include "game/crash/source_position.h"

#include "game/crash/line_table.h"
#include "platform/os/input_file.h"

namespace velva::game {
namespace {

constexpr uint64_t kMaxTableBytes = 64u << 20;

struct LoadedTable {
  std::string path;
  bool tried = false;
  LineTable table;
};

const LineTable& TableAt(const std::string& path) {
  static LoadedTable loaded;
  if (!loaded.tried || loaded.path != path) {
    loaded.path = path;
    loaded.tried = true;
    std::string bytes;
    if (os::ReadWholeFile(path, kMaxTableBytes, bytes) != os::WholeFileRead::Read) bytes.clear();
    loaded.table.Load(std::move(bytes));
  }
  return loaded.table;
}

}  // namespace

bool LookUpInLineTableFile(const std::string& tablePath, uintptr_t offset,
                           SourcePosition& position) {
  LineMatch match;
  if (offset > UINT32_MAX || !TableAt(tablePath).Find(static_cast<uint32_t>(offset), match) ||
      match.line > INT32_MAX)
    return false;
  position.line = static_cast<int32_t>(match.line);
  position.file = std::move(match.file);
  return true;
}

}  // namespace velva::game
