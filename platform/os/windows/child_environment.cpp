#include "platform/os/windows/child_environment.h"

#include "platform/os/windows/windows_api.h"

#include <map>

#include "platform/os/windows/wide_text.h"

namespace velva::os {

namespace {

// Variable names compare without regard to case; the block is sorted that way.
struct NameOrder {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_LESS_THAN;
  }
};

}  // namespace

// Our environment with the changes applied, as the block CreateProcessW takes.
std::wstring ChildEnvironment(const std::vector<EnvironmentChange>& changes) {
  std::map<std::wstring, std::wstring, NameOrder> variables;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; entry != nullptr && *entry != 0; entry += wcslen(entry) + 1) {
    const std::wstring text = entry;
    // Names of the drive variables ("=C:") start with "=".
    const size_t equals = text.find(L'=', 1);
    if (equals != std::wstring::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  FreeEnvironmentStringsW(block);
  for (const EnvironmentChange& change : changes) {
    if (change.value)
      variables[Wide(change.name)] = Wide(*change.value);
    else
      variables.erase(Wide(change.name));
  }
  std::wstring result;
  for (const auto& [name, value] : variables) result += name + L"=" + value + L'\0';
  return result + L'\0';
}

}  // namespace velva::os
