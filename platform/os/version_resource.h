// Version resources of Windows program files (PE images), read portably: the
// RT_VERSION resource found through the image's section table and resource
// directory, and lookups in its VS_VERSIONINFO tree (translations, strings).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velva::os {

// The resource's size is held as a 16-bit signed number where these files are
// made: a larger one counts as absent.
inline constexpr size_t kMaxVersionResourceSize = 32767;  // bytes

struct VersionTranslation {
  uint16_t language = 0;  // Windows language identifier, e.g. 0x0407
  uint16_t codePage = 0;  // e.g. 0x04E4 (1252) or 0x04B0 (UTF-16)
};

// A parsed VS_VERSIONINFO block. Lookups walk the bytes it owns; every node
// is bounds-checked against its parent, so any bytes are safe to query.
class VersionResource {
 public:
  // Takes the raw resource bytes. Returns nothing when they exceed
  // kMaxVersionResourceSize or do not start with a VS_VERSION_INFO node.
  static std::optional<VersionResource> Parse(std::vector<uint8_t> bytes);

  // The first entry of \VarFileInfo\Translation, or nothing when the
  // resource names no translation.
  std::optional<VersionTranslation> FirstTranslation() const;

  // The value of \StringFileInfo\<table>\<name> as UTF-8, up to its first NUL.
  // `table` is the 8-hex-digit key (language and code page, e.g. "040704E4");
  // keys compare without regard to ASCII case, as the system's lookup does.
  // Nothing when the table or the string is missing.
  std::optional<std::string> FindString(std::string_view table, std::string_view name) const;

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  explicit VersionResource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::vector<uint8_t> bytes_;
};

// Finds the version resource in a PE image held in memory: type 16
// (RT_VERSION), its first name, that name's first language. Nothing when the
// bytes are no PE image, have no such resource, or any header, directory or
// offset points outside the image; `error` (optional) then says why.
std::optional<VersionResource> VersionResourceFromImage(std::span<const uint8_t> image,
                                                        std::string* error = nullptr);

// The same for a file, reading only the headers and the resource itself.
// Nothing when the file cannot be read or VersionResourceFromImage would give nothing.
std::optional<VersionResource> LoadVersionResource(const std::string& path,
                                                   std::string* error = nullptr);

}  // namespace velva::os
