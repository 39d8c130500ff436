/*
 * Reads, writes, lists and deletes registry keys and string values under one of three root keys,
 * converting names and values between UTF-8 and wide text. OpenKey opens a key for the given
 * access and closes it when it leaves scope. A key that fails to open makes the object false, so
 * callers test it before use. Writes create the key path first, and listings come back empty when
 * the key cannot be opened.
 */
#include "platform/os/registry_store.h"

#include "platform/os/windows/windows_api.h"

#include <algorithm>

#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

// Longest key and value names the registry allows, with the final NUL.
constexpr DWORD kMaxKeyName = 256;
constexpr DWORD kMaxValueName = 16384;

HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
  }
  // Reached only for a value outside the enumeration, which is then treated as the current user's
  // root.
  return HKEY_CURRENT_USER;
}

class OpenKey {
 public:
  OpenKey(RegistryRoot root, const std::string& key, REGSAM access) {
    if (RegOpenKeyExW(RootKey(root), Wide(key).c_str(), 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

bool CaseLess(const std::string& a, const std::string& b) {
  const std::wstring wa = Wide(a), wb = Wide(b);
  // Ordinal, case-insensitive comparison, so the order follows the system's case folding and not
  // the locale.
  return CompareStringOrdinal(wa.c_str(), int(wa.size()), wb.c_str(), int(wb.size()), TRUE) == CSTR_LESS_THAN;
}

}  // namespace

bool RegistryCreateKey(RegistryRoot root, const std::string& key) {
  // An empty key would name the root itself, which is refused.
  if (key.empty()) return false;
  HKEY created = nullptr;
  // Creating a key that already exists just opens it, so this step also serves writes to existing
  // keys.
  if (RegCreateKeyExW(RootKey(root), Wide(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(created);
  return true;
}

RegistryWriteResult RegistrySetString(RegistryRoot root, const std::string& key, const std::string& name,
                                      const std::string& value) {
  if (!RegistryCreateKey(root, key)) return RegistryWriteResult::KeyFailed;
  OpenKey opened(root, key, KEY_SET_VALUE);
  if (!opened) return RegistryWriteResult::KeyFailed;
  const std::wstring text = Wide(value);
  // The size counts the terminating NUL: "ab" takes (2 + 1) * 2 = 6 bytes.
  const DWORD bytes = DWORD((text.size() + 1) * sizeof(wchar_t));
  if (RegSetValueExW(opened.get(), Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     bytes) != ERROR_SUCCESS)
    return RegistryWriteResult::ValueFailed;
  return RegistryWriteResult::Written;
}

std::optional<std::string> RegistryGetString(RegistryRoot root, const std::string& key, const std::string& name) {
  const std::wstring wideKey = Wide(key), wideName = Wide(name);
  // Both plain and expandable strings are accepted, and %VAR% references come back unexpanded.
  const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  DWORD bytes = 0;
  // The first call passes no buffer and only learns the size in bytes.
  if (RegGetValueW(RootKey(root), wideKey.c_str(), wideName.c_str(), flags, nullptr, nullptr, &bytes) !=
      ERROR_SUCCESS)
    return std::nullopt;
  // One character more than reported leaves room for a terminator even when the stored data lacks
  // one.
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = DWORD(text.size() * sizeof(wchar_t));
  if (RegGetValueW(RootKey(root), wideKey.c_str(), wideName.c_str(), flags, nullptr, text.data(), &bytes) !=
      ERROR_SUCCESS)
    return std::nullopt;
  // The text ends at the first NUL, which drops the terminator and anything after it.
  text.resize(wcsnlen(text.c_str(), text.size()));
  return Utf8(text);
}

bool RegistryKeyExists(RegistryRoot root, const std::string& key) {
  // Tests only that the key opens for reading.
  return bool(OpenKey(root, key, KEY_READ));
}

bool RegistryDeleteValue(RegistryRoot root, const std::string& key, const std::string& name) {
  OpenKey opened(root, key, KEY_SET_VALUE);
  return opened && RegDeleteValueW(opened.get(), Wide(name).c_str()) == ERROR_SUCCESS;
}

// The system refuses to delete a key that has sub-keys.
bool RegistryDeleteKey(RegistryRoot root, const std::string& key) {
  if (key.empty()) return false;
  return RegDeleteKeyW(RootKey(root), Wide(key).c_str()) == ERROR_SUCCESS;
}

std::vector<std::string> RegistrySubKeys(RegistryRoot root, const std::string& key) {
  std::vector<std::string> names;
  OpenKey opened(root, key, KEY_ENUMERATE_SUB_KEYS);
  // The loop runs only while the key is open and ends at the first failure, normally the end of
  // the list.
  for (DWORD index = 0; opened; ++index) {
    wchar_t name[kMaxKeyName];
    // length is reset on each pass because the call overwrites it with the name's length.
    DWORD length = kMaxKeyName;
    if (RegEnumKeyExW(opened.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    names.push_back(Utf8(std::wstring(name, length)));
  }
  // Subkey names come back sorted case-insensitively, while value names keep the order the system
  // gives.
  std::sort(names.begin(), names.end(), CaseLess);
  return names;
}

std::vector<std::string> RegistryValueNames(RegistryRoot root, const std::string& key) {
  std::vector<std::string> names;
  OpenKey opened(root, key, KEY_QUERY_VALUE);
  // One buffer serves every value name, and kMaxValueName covers the longest name with its NUL.
  std::wstring name(kMaxValueName, L'\0');
  for (DWORD index = 0; opened; ++index) {
    DWORD length = kMaxValueName;
    if (RegEnumValueW(opened.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    names.push_back(Utf8(name.substr(0, length)));
  }
  return names;
}

}  // namespace velva::os
