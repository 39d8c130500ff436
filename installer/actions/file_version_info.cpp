/*
 * Reads a file's version resource and formats "version|description|language". The first
 * translation supplies both the string-table key and the language name, and the two strings are
 * looked up only when that key exists.
 */
#include "installer/actions/file_version_info.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/os/language_name.h"
#include "platform/os/version_resource.h"

namespace velva::installer {
namespace {

bool IsNonEmptyFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p(path);
  // A folder or a missing path fails here; passing an error code keeps the filesystem calls from
  // throwing.
  if (!std::filesystem::is_regular_file(p, ec)) return false;
  // file_size reports failure through ec, so a file that vanished after the check counts as empty.
  const uintmax_t size = std::filesystem::file_size(p, ec);
  return !ec && size > 0;
}

std::string TableKey(const os::VersionTranslation& t) {
  char key[9];
  // The buffer of 9 holds the eight hex digits plus the terminating zero.
  std::snprintf(key, sizeof key, "%04X%04X", unsigned{t.language}, unsigned{t.codePage});
  return key;
}

}  // namespace

std::string ReadFileVersionInfo(const std::string& path) {
  if (path.empty() || !IsNonEmptyFile(path)) return "";
  const std::optional<os::VersionResource> resource = os::LoadVersionResource(path);
  if (!resource) return "";
  std::string key;
  std::string language;
  if (const std::optional<os::VersionTranslation> t = resource->FirstTranslation()) {
    key = TableKey(*t);
    // The display name is cut to kMaxLanguageNameLength characters.
    language = os::LanguageDisplayName(t->language).substr(0, os::kMaxLanguageNameLength);
  }
  std::string version;
  std::string description;
  if (!key.empty()) {
    version = resource->FindString(key, "FileVersion").value_or("");
    description = resource->FindString(key, "FileDescription").value_or("");
  }
  return version + "|" + description + "|" + language;
}

}  // namespace velva::installer
