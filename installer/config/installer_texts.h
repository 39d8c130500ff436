// The installer's 79 numbered texts ("text 1" .. "text 79"): each has a group
// and key in the language file and an English default built from the
// program's title and version.
#pragma once

#include <array>
#include <string>

namespace velva::installer {

constexpr int kInstallerTextCount = 79;

// Slot 0 is unused so that text n is texts[n].
using InstallerTexts = std::array<std::string, kInstallerTextCount + 1>;

struct InstallerTextSource {
  const char* group;
  const char* key;
};

// Group and key of a slot in 1 .. kInstallerTextCount; {"", ""} outside.
InstallerTextSource InstallerTextKey(int slot);

// The English default of a slot with `titel` and `version` put in; "" outside 1..79.
std::string DefaultInstallerText(int slot, const std::string& titel, const std::string& version);

// Every slot from the language file (any missing key, or the whole file when
// it cannot be read, gives the default). "|" becomes a line feed in slots 13
// and 30. Build `path` with PathInsideFolder: the file name comes from the
// package and must not lead out of the setup folder.
InstallerTexts LoadInstallerTexts(const std::string& path, const std::string& titel,
                                  const std::string& version);

}  // namespace velva::installer
