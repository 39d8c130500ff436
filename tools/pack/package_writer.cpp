// Package assembly. Data goes out entry by entry; the directory and trailer
// follow once all stored sizes are known.
#include "tools/pack/package_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "installer/package/entry_name.h"
#include "installer/package/package_format.h"
#include "platform/os/file_info.h"
#include "platform/os/folder_listing.h"

namespace velva::pack {
namespace {

using installer::AppendLe32;
using installer::AppendLe64;

// Reads the whole file into out. Only a failed open or a stream error fails; reaching end of file
// does not.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// Recursive: each folder's entry is pushed before its contents, in ListFolder's order, with names
// joined by backslashes. A folder that cannot be listed, or an entry whose info cannot be read, is
// named in skipped and left out without an error.
void Collect(const std::string& folder, const std::string& prefix, std::vector<SourceEntry>& out,
             std::vector<std::string>& skipped) {
  std::vector<std::string> names;
  if (!os::ListFolder(folder, names)) {
    skipped.push_back(folder);
    return;
  }
  for (const std::string& n : names) {
    std::string path = folder + "/" + n;
    os::FileInfo info;
    if (!os::GetFileInfo(path, info)) {
      skipped.push_back(path);
      continue;
    }
    // Times outside the package's range (before 1601, far future) are clamped.
    SourceEntry e;
    e.lastWriteTime = os::TicksFromFileTime(info.lastWrite);
    // When no creation time is known, the last write time is used for both times.
    e.creationTime = info.creation ? os::TicksFromFileTime(*info.creation) : e.lastWriteTime;
    if (info.kind == os::FileKind::Folder) {
      // Folder entries keep kind 0 and no path; the trailing backslash marks them as folders.
      e.name = prefix + n + "\\";
      out.push_back(e);
      Collect(path, prefix + n + "\\", out, skipped);
    } else if (info.kind == os::FileKind::File) {
      e.name = prefix + n;
      e.kind = installer::kKindFile;
      e.path = path;
      out.push_back(e);
    } else {
      skipped.push_back(path);
    }
  }
}

// What the directory records per entry. Offsets are positions in the whole output, including any
// prefix.
struct Written {
  uint32_t size;
  uint32_t storedSize;
  uint32_t offset;
};

class PackageSink {
 public:
  // first_ is the output size at construction, which is the length of whatever precedes the
  // package.
  explicit PackageSink(os::FileReplacement& out) : out_(out), first_(out.Size()) {}
  // An empty write succeeds without touching the file.
  bool Put(const uint8_t* data, size_t n) { return n == 0 || out_.Write(data, n); }
  uint64_t Position() const { return out_.Size(); }
  uint64_t First() const { return first_; }

 private:
  os::FileReplacement& out_;
  uint64_t first_;
};

// Files larger than 2^31 - 1 bytes are refused.
constexpr uint64_t kMaxSigned = 0x7FFFFFFF;

// A block that saves less than one byte in sixteen is stored plainly: decoding
// it at every installation costs more than its few bytes save in the download
// (an already compressed file, a package inside the setup program's package).
bool WorthDecoding(size_t packed, size_t plain) { return packed < plain - plain / 16; }

bool PutFile(PackageSink& sink, const SourceEntry& e, const PackOptions& options, Written& w, std::string& error) {
  std::vector<uint8_t> data;
  if (!ReadFile(e.path, data)) {
    error = "cannot read " + e.path;
    return false;
  }
  // The offset is checked here before it is narrowed to 32 bits.
  if (data.size() > kMaxSigned || sink.Position() > UINT32_MAX) {
    error = "too large for a package: " + e.path;
    return false;
  }
  w = {uint32_t(data.size()), uint32_t(data.size()), uint32_t(sink.Position())};
  std::vector<uint8_t> block;
  // Empty files and --store skip the encoder, and the resulting empty block selects the plain
  // data.
  if (!options.store && !data.empty()) block = EncodeBlock(data.data(), data.size(), options.encoder);
  const std::vector<uint8_t>& out = !block.empty() && WorthDecoding(block.size(), data.size()) ? block : data;
  w.storedSize = uint32_t(out.size());
  if (!sink.Put(out.data(), out.size())) {
    error = "cannot write the package";
    return false;
  }
  return true;
}

// Layout: the entry count, then per entry the name and a NUL; kind, size, stored size and offset
// as 32-bit little-endian; creation and last write times as 64-bit little-endian. Folders carry
// size 0 and the offset reached at their turn.
std::string Directory(const std::vector<SourceEntry>& entries, const std::vector<Written>& written) {
  std::string dir;
  AppendLe32(dir, uint32_t(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    dir += entries[i].name;
    dir.push_back('\0');
    AppendLe32(dir, entries[i].kind);
    AppendLe32(dir, written[i].size);
    AppendLe32(dir, written[i].storedSize);
    AppendLe32(dir, written[i].offset);
    AppendLe64(dir, entries[i].creationTime);
    AppendLe64(dir, entries[i].lastWriteTime);
  }
  return dir;
}

bool PutDirectoryAndTrailer(PackageSink& sink, const std::string& dir, const PackOptions& options,
                            std::string& error) {
  const auto* raw = reinterpret_cast<const uint8_t*>(dir.data());
  std::vector<uint8_t> block;
  if (!options.store) block = EncodeBlock(raw, dir.size(), options.encoder);
  // The directory is compressed whenever that is strictly smaller, without the one-in-sixteen
  // margin used for files.
  bool packed = !block.empty() && block.size() < dir.size();
  size_t stored = packed ? block.size() : dir.size();
  // Limits are checked after encoding but before anything is written, so a refused directory
  // leaves only the file data in out.
  if (sink.First() > UINT32_MAX || dir.size() > installer::kMaxDirectorySize) {
    error = "too many entries for a package";
    return false;
  }
  std::string trailer;
  // Trailer: plain directory size, stored directory size, first data offset, then the four magic
  // bytes, 16 bytes in all, written last.
  AppendLe32(trailer, uint32_t(dir.size()));
  AppendLe32(trailer, uint32_t(stored));
  AppendLe32(trailer, uint32_t(sink.First()));
  trailer.append(installer::kTrailerMagic, 4);
  // The directory follows the last file's data directly.
  bool ok = packed ? sink.Put(block.data(), block.size()) : sink.Put(raw, dir.size());
  ok = ok && sink.Put(reinterpret_cast<const uint8_t*>(trailer.data()), trailer.size());
  if (!ok) error = "cannot write the package";
  return ok;
}

}  // namespace

bool CollectFolder(const std::string& folder, std::vector<SourceEntry>& out, std::vector<std::string>& skipped,
                   std::string& error) {
  if (!os::IsFolder(folder)) {
    error = "not a folder: " + folder;
    return false;
  }
  // Names are checked only after the whole tree is collected. Folders pass true as the second
  // argument to IsSafeEntryName.
  Collect(folder, "", out, skipped);
  // The installer refuses a whole package for one such name: better no package.
  for (const SourceEntry& e : out) {
    if (!installer::IsSafeEntryName(e.name, e.kind != installer::kKindFile)) {
      error = "a package cannot hold this name (a device or a ':' on Windows): " + e.name;
      return false;
    }
  }
  return true;
}

bool WritePackage(os::FileReplacement& out, const std::vector<SourceEntry>& entries, const PackOptions& options,
                  std::string& error) {
  PackageSink sink(out);
  // Folders keep size and stored size 0.
  std::vector<Written> written(entries.size(), Written{0, 0, 0});
  bool ok = true;
  for (size_t i = 0; i < entries.size() && ok; ++i) {
    // Set for every entry, so a folder records the position reached when its turn comes. PutFile
    // then sets the same value for files.
    written[i].offset = uint32_t(sink.Position());
    if (entries[i].kind == installer::kKindFile) ok = PutFile(sink, entries[i], options, written[i], error);
  }
  // The directory is built only when every file was written.
  return ok && PutDirectoryAndTrailer(sink, Directory(entries, written), options, error);
}

namespace {

// Writes `prefix` (the installer program, or nothing) and the package of
// `folder` as a safe replacement of `outPath`.
bool WriteCarrier(const std::string& outPath, const std::vector<uint8_t>& prefix, const std::string& folder,
                  os::NewFileAccess access, const PackOptions& options, std::vector<std::string>& skipped,
                  std::string& error) {
  std::vector<SourceEntry> entries;
  if (!CollectFolder(folder, entries, skipped, error)) return false;
  os::FileReplacement out;
  // Output goes to a temporary name beside outPath. On any failure below, the function returns
  // without calling Commit.
  if (!out.Begin(outPath, access, os::TemporaryName::Beside)) {
    error = "cannot write " + outPath;
    return false;
  }
  // For create the prefix is empty.
  if (!out.Write(prefix.data(), prefix.size())) {
    error = "cannot write " + outPath;
    return false;
  }
  if (!WritePackage(out, entries, options, error)) return false;
  if (!out.Commit()) {
    error = "cannot write " + outPath;
    return false;
  }
  return true;
}

}  // namespace

bool CreatePackageFile(const std::string& outPath, const std::string& folder, const PackOptions& options,
                       std::vector<std::string>& skipped, std::string& error) {
  return WriteCarrier(outPath, {}, folder, os::NewFileAccess::Default, options, skipped, error);
}

bool CreateInstaller(const std::string& stubPath, const std::string& payloadFolder, const std::string& outPath,
                     const PackOptions& options, std::vector<std::string>& skipped, std::string& error) {
  std::vector<uint8_t> stub;
  // An empty stub is refused just like an unreadable one.
  if (!ReadFile(stubPath, stub) || stub.empty()) {
    error = "cannot read the installer program " + stubPath;
    return false;
  }
  return WriteCarrier(outPath, stub, payloadFolder, os::NewFileAccess::ProgramForAll, options, skipped, error);
}

}  // namespace velva::pack
