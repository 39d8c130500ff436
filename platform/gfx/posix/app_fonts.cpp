// Application fonts: one file at a time through FcConfigAppFontAddFile, so
// only the font files of the folder are opened, never the rest of it (the
// setup folder also holds the whole unpacked package).
#include "platform/gfx/app_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace velva::gfx {

namespace {

namespace fs = std::filesystem;

bool HasFontExtension(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return ext == ".ttf" || ext == ".otf";
}

// The font files directly in folder, in name order (the registration order
// decides between two files of one family); empty when it cannot be read.
std::vector<std::string> FontFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    if (!error && fs::is_regular_file(status) && HasFontExtension(it->path()))
      files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

int ApplicationFaces(FcConfig* config) {
  const FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
  return set ? set->nfont : 0;
}

}  // namespace

int UseApplicationFonts(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') return 0;
  const std::vector<std::string> files = FontFilesIn(folder);
  if (files.empty() || !FcInit()) return 0;
  FcConfig* config = FcConfigGetCurrent();
  if (!config) return 0;
  const int before = ApplicationFaces(config);
  for (const std::string& file : files)
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
  return ApplicationFaces(config) - before;
}

void ForgetApplicationFonts() {
  if (FcInit()) FcConfigAppFontClear(FcConfigGetCurrent());
}

}  // namespace velva::gfx
