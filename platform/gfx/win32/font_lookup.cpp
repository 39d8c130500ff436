// Family lookup on Windows: the application's font files, read once, matched by
// their own name and style tables as fontconfig matches them; then the system's
// font collection.
#include "platform/gfx/win32/font_lookup.h"

#include <cstdlib>
#include <vector>

#include "platform/gfx/font_families.h"
#include "platform/gfx/win32/font_tables.h"
#include "platform/os/windows/system_library.h"

namespace velva::gfx {
namespace {

// One face of a registered font file, kept together with the path it came from and the style read
// from its tables.
struct AppFace {
  std::wstring path;
  ComPtr<IDWriteFontFace> face;
  FaceStyle style;
};

// Faces are kept in the order they were registered; BestAppFace relies on that order to break
// ties.
std::vector<AppFace>& AppFaces() {
  static std::vector<AppFace> faces;
  return faces;
}

// Gives 700 or 400 on the OpenType weight scale.
int Weight(bool bold) { return bold ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL; }

// True when any of the face's family names matches the family, as judged by SameFamilyName.
bool HasFamily(const FaceStyle& style, const std::string& family) {
  for (const std::string& name : style.families)
    if (SameFamilyName(name, family)) return true;
  return false;
}

// The application face of family closest to the style asked for: the slant
// first, then the weight; the first registered wins a tie.
const AppFace* BestAppFace(const std::string& family, bool bold, bool italic) {
  const AppFace* best = nullptr;
  int bestScore = 0;
  for (const AppFace& candidate : AppFaces()) {
    if (!HasFamily(candidate.style, family)) continue;
    // A slant mismatch costs 10000, more than any gap between weights kept within 1..1000, so the
    // slant always decides first. Asked for bold italic, an italic face at weight 400 scores 300
    // while an upright bold scores 10000.
    const int score = (candidate.style.italic != italic ? 10000 : 0) +
                      std::abs(candidate.style.weight - Weight(bold));
    // The strict less-than keeps the earlier face when scores are equal.
    if (!best || score < bestScore) best = &candidate, bestScore = score;
  }
  return best;
}

std::string FileOf(IDWriteFontFace* face) {
  // Only the first file of the face is requested.
  UINT32 count = 1;
  ComPtr<IDWriteFontFile> file;
  ComPtr<IDWriteFontFileLoader> loader;
  ComPtr<IDWriteLocalFontFileLoader> local;
  const void* key = nullptr;
  UINT32 keySize = 0, length = 0;
  // Only files read through the local file loader have a path; anything else, or any failed step,
  // gives an empty name.
  if (FAILED(face->GetFiles(&count, &file)) || !file ||
      FAILED(file->GetReferenceKey(&key, &keySize)) || FAILED(file->GetLoader(&loader)) ||
      FAILED(loader.As(&local)) ||
      FAILED(local->GetFilePathLengthFromKey(key, keySize, &length)))
    return "";
  // The buffer leaves room for the terminator the call writes, which is trimmed off afterwards.
  std::wstring path(length + 1, L'\0');
  if (FAILED(local->GetFilePathFromKey(key, keySize, path.data(), length + 1))) return "";
  path.resize(length);
  return os::Utf8(path);
}

FoundFace SystemFace(const std::wstring& family, bool bold, bool italic) {
  ComPtr<IDWriteFontCollection> fonts;
  ComPtr<IDWriteFontFamily> found;
  ComPtr<IDWriteFont> font;
  FoundFace result;
  UINT32 index = 0;
  BOOL exists = FALSE;
  IDWriteFactory* factory = DWriteFactory();
  // Any failed step, an unknown family or a missing DirectWrite gives an empty FoundFace. Within
  // the family, the closest match at normal stretch is taken.
  if (!factory || FAILED(factory->GetSystemFontCollection(&fonts, FALSE)) ||
      FAILED(fonts->FindFamilyName(family.c_str(), &index, &exists)) || !exists ||
      FAILED(fonts->GetFontFamily(index, &found)) ||
      FAILED(found->GetFirstMatchingFont(DWRITE_FONT_WEIGHT(Weight(bold)), DWRITE_FONT_STRETCH_NORMAL,
                                         italic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL,
                                         &font)) ||
      FAILED(font->CreateFontFace(&result.face)))
    return {};
  result.file = FileOf(result.face.Get());
  return result;
}

FoundFace MatchExactly(const std::string& family, bool bold, bool italic) {
  // Application fonts win over a system family of the same name.
  if (const AppFace* app = BestAppFace(family, bold, italic))
    return {app->face, os::Utf8(app->path)};
  return SystemFace(os::Wide(family), bold, italic);
}

FoundFace FirstFound(const std::vector<FamilyCandidate>& list, bool bold, bool italic) {
  for (const FamilyCandidate& c : list) {
    // A candidate marked bold forces bold even when regular was asked for; the slant is passed on
    // as asked.
    FoundFace found = MatchExactly(c.family, bold || c.bold, italic);
    if (found.face) return found;
  }
  return {};
}

// The last resort: a sans-serif font every Windows has, else any family at all.
FoundFace AnyFace() {
  // Tried in this order; the first family the system has wins.
  for (const wchar_t* family : {L"Segoe UI", L"Arial", L"Tahoma"}) {
    FoundFace found = SystemFace(family, false, false);
    if (found.face) return found;
  }
  return {};
}

}  // namespace

// DirectWrite is no library the system knows by name: taken from its folder.
IDWriteFactory* DWriteFactory() {
  // Built once on first use and shared after that. If dwrite.dll or its entry point is missing,
  // the result stays null for the rest of the run.
  static IDWriteFactory* factory = [] {
    IDWriteFactory* created = nullptr;
    const auto create =
        os::SystemProcedure<decltype(&DWriteCreateFactory)>(L"dwrite.dll", "DWriteCreateFactory");
    if (create)
      create(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory), reinterpret_cast<IUnknown**>(&created));
    return created;
  }();
  return factory;
}

FoundFace FindFontFace(const std::string& family, bool bold, bool italic) {
  if (const std::vector<FamilyCandidate>* known = BundledCandidates(family)) {
    FoundFace found = FirstFound(*known, bold, italic);
    if (found.face) return found;
  }
  // An empty name skips the direct match and goes straight to the defaults.
  FoundFace found = family.empty() ? FoundFace{} : MatchExactly(family, bold, italic);
  if (!found.face) found = FirstFound(DefaultCandidates(), bold, italic);
  // AnyFace is the last step; its empty result is the only way to end with no face.
  return found.face ? found : AnyFace();
}

int AddApplicationFontFile(const std::wstring& path) {
  IDWriteFactory* factory = DWriteFactory();
  ComPtr<IDWriteFontFile> file;
  BOOL supported = FALSE;
  DWRITE_FONT_FILE_TYPE fileType;
  DWRITE_FONT_FACE_TYPE faceType;
  UINT32 faces = 0;
  // Analyze reports how many faces the file holds, which is more than one for a collection file.
  // An unsupported file adds nothing.
  if (!factory || FAILED(factory->CreateFontFileReference(path.c_str(), nullptr, &file)) ||
      FAILED(file->Analyze(&supported, &fileType, &faceType, &faces)) || !supported)
    return 0;
  int added = 0;
  for (UINT32 i = 0; i < faces; ++i) {
    AppFace app{path, nullptr, {}};
    IDWriteFontFile* files[] = {file.Get()};
    if (FAILED(factory->CreateFontFace(faceType, 1, files, i, DWRITE_FONT_SIMULATIONS_NONE,
                                       &app.face)))
      continue;
    app.style = ReadFaceStyle(app.face.Get());
    AppFaces().push_back(std::move(app));
    ++added;
  }
  return added;
}

// Faces already handed out keep their own references and stay usable.
void ClearApplicationFontFiles() { AppFaces().clear(); }

}  // namespace velva::gfx
