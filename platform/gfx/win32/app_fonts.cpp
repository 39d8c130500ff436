// Application fonts on Windows: each font file of the folder registered for this
// process alone (AddFontResourceExW with FR_PRIVATE, for the windows' own text)
// and made known to the renderer's DirectWrite lookup.
#include "platform/gfx/win32/wide.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/gfx/app_fonts.h"
#include "platform/gfx/win32/font_lookup.h"

namespace velva::gfx {
namespace {

namespace fs = std::filesystem;

std::vector<std::wstring>& GdiFiles() {
  static std::vector<std::wstring> files;
  return files;
}

bool HasFontExtension(const fs::path& file) {
  std::wstring ext = file.extension().wstring();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](wchar_t c) { return wchar_t(c >= L'A' && c <= L'Z' ? c + 32 : c); });
  return ext == L".ttf" || ext == L".otf";
}

// The font files directly in folder, in name order; links (reparse points)
// are not followed.
std::vector<std::wstring> FontFilesIn(const fs::path& folder) {
  std::vector<std::wstring> files;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    if (!error && fs::is_regular_file(status) && HasFontExtension(it->path()))
      files.push_back(it->path().wstring());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int UseApplicationFonts(const std::string& folder) {
  // A folder from the drive's root on: "C:\...", "\\server\..." or "\...".
  const fs::path path(std::u8string(folder.begin(), folder.end()));
  if (folder.empty() || !path.has_root_directory()) return 0;
  int faces = 0;
  for (const std::wstring& file : FontFilesIn(path)) {
    const int added = AddApplicationFontFile(file);
    if (added == 0) continue;
    faces += added;
    if (AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr) > 0) GdiFiles().push_back(file);
  }
  return faces;
}

void ForgetApplicationFonts() {
  ClearApplicationFontFiles();
  for (const std::wstring& file : GdiFiles()) RemoveFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
  GdiFiles().clear();
}

}  // namespace velva::gfx
