// Trailer and directory parsing with every size checked against the carrier
// before anything is allocated, and sequential extraction of the file data.
#include "installer/package/package_reader.h"

#include <memory>
#include <new>

#include "installer/package/block_decoder.h"
#include "installer/package/entry_name.h"
#include "installer/package/extract_target.h"
#include "installer/package/package_format.h"
#include "installer/package/signed_carrier.h"
#include "platform/os/file_replacement.h"
#include "platform/os/folder_separator.h"
#include "platform/os/input_file.h"

namespace velva::installer {
namespace {

PackageState g_state;

struct Trailer {
  uint32_t directorySize;
  uint32_t storedDirectorySize;
  uint32_t firstDataOffset;
};

// The carrier file, read from a position that extraction moves along.
class Carrier {
 public:
  explicit Carrier(const std::string& path) : file_(path) {}

  bool IsOpen() const { return file_.IsOpen(); }
  uint64_t Size() const { return file_.Size(); }
  bool Seek(uint64_t offset) {
    position_ = offset;
    return true;
  }
  // Reads exactly n bytes from the current position.
  bool Read(uint8_t* buf, size_t n) {
    if (!file_.ReadAt(position_, buf, n)) return false;
    position_ += n;
    return true;
  }
  bool ReadAt(uint64_t offset, uint8_t* buf, size_t n) { return Seek(offset) && Read(buf, n); }

 private:
  os::InputFile file_;
  uint64_t position_ = 0;
};

Carrier* g_carrier = nullptr;  // open only inside ExtractPackage

// Room for one entry's bytes, kept from entry to entry of one extraction and
// never zero-filled: every byte handed out is written before it is read.
class EntryBuffer {
 public:
  uint8_t* Room(size_t size) {
    if (size > capacity_) {
      data_ = std::make_unique_for_overwrite<uint8_t[]>(size);
      capacity_ = size;
    }
    return data_.get();
  }
  void Release() {
    data_.reset();
    capacity_ = 0;
  }

 private:
  std::unique_ptr<uint8_t[]> data_;
  size_t capacity_ = 0;
};
EntryBuffer g_stored, g_decoded;
std::string g_destination;     // native, final separator; set while ExtractPackage runs
bool g_unflushed = false;      // files written since the destination was last flushed

// Creates or replaces leaf in folder with the entry's data, telling the
// observer first and trying the other way after a failure.
bool PutFile(const PackageEntry& e, const os::FolderHandle& folder, const std::string& leaf, const uint8_t* data,
             size_t size) {
  std::string path = g_destination + NativePath(e.name);
  if (g_state.fileWriting && !g_state.fileWriting(path)) return false;
  // The destination is flushed once at the end, or never when it lasts only this run.
  const os::Flush flush = g_state.flushWhenDone ? os::Flush::Later : os::Flush::Never;
  auto put = [&] {
    return folder.IsOpen() && WriteFileAtomically(folder, leaf, data, size, e.creationTime, e.lastWriteTime, flush);
  };
  if (put()) return g_unflushed = true;
  if (g_state.writeAfterFailure) return g_state.writeAfterFailure(path, data, size);
  return g_state.retryAfterLogin && g_state.retryAfterLogin() && put();
}

// Lists the files from index on as unwritten after an interruption.
void ListRest(size_t index) {
  for (size_t i = index; i < g_state.entries.size(); ++i)
    if (g_state.entries[i].kind == kKindFile) g_state.unwritten.push_back(g_state.entries[i].name);
  g_state.error = "The unpacking of " + g_state.carrierPath + " was interrupted";
}

bool Refuse(const std::string& why) {
  g_state.entries.clear();
  g_state.totalSize = 0;
  g_state.error = "The package " + g_state.carrierPath + " is damaged or unsafe: " + why;
  return false;
}

// Data bytes an entry takes from the carrier when extracted.
uint64_t ConsumedBytes(const PackageEntry& e) {
  return e.kind == kKindFile && e.size > 0 ? uint64_t(e.storedSize) : 0;
}

bool LoadDirectory(Carrier& carrier, uint64_t directoryStart, const Trailer& t, std::vector<uint8_t>& dir) {
  if (t.directorySize > kMaxDirectorySize) return Refuse("directory too large");
  std::vector<uint8_t> stored(t.storedDirectorySize);
  if (!carrier.ReadAt(directoryStart, stored.data(), stored.size())) return Refuse("directory unreadable");
  if (t.directorySize == t.storedDirectorySize) {
    dir = std::move(stored);
    return true;
  }
  if (BlockDecodedSize(stored.data(), stored.size()) != int64_t(t.directorySize))
    return Refuse("directory block does not match its size");
  dir.resize(size_t(t.directorySize) + 8);
  if (DecodeBlock(stored.data(), stored.size(), dir.data(), dir.size()) != t.directorySize)
    return Refuse("directory block does not decode");
  dir.resize(t.directorySize);
  return true;
}

// Parses one entry at pos; false when it runs past the directory.
bool ParseEntry(const std::vector<uint8_t>& dir, size_t& pos, PackageEntry& e) {
  size_t zero = pos;
  while (zero < dir.size() && dir[zero] != 0) ++zero;
  if (zero >= dir.size() || dir.size() - zero - 1 < kEntryFixedSize) return false;
  e.name.assign(reinterpret_cast<const char*>(dir.data() + pos), zero - pos);
  const uint8_t* f = dir.data() + zero + 1;
  e.kind = ReadLe32(f);
  e.size = int32_t(ReadLe32(f + 4));
  e.storedSize = int32_t(ReadLe32(f + 8));
  e.dataOffset = ReadLe32(f + 12);
  e.creationTime = ReadLe64(f + 16);
  e.lastWriteTime = ReadLe64(f + 24);
  pos = zero + 1 + kEntryFixedSize;
  return true;
}

bool CheckEntry(const PackageEntry& e) {
  if (e.kind != kKindFolder && e.kind != kKindFile) return true;  // ignored by extraction
  if (!IsSafeEntryName(e.name, e.kind == kKindFolder)) return Refuse("entry name leaves the folder: " + e.name);
  if (e.size < 0 || e.storedSize < 0) return Refuse("negative size in entry " + e.name);
  if (e.kind == kKindFile && e.size > 0 && e.size != e.storedSize && size_t(e.storedSize) < kBlockHeaderSize)
    return Refuse("compressed entry too short: " + e.name);
  return true;
}

bool ParseDirectory(const std::vector<uint8_t>& dir, uint64_t dataRoom) {
  if (dir.size() < 4) return Refuse("directory too short");
  int32_t count = int32_t(ReadLe32(dir.data()));
  if (count < 0 || uint64_t(count) > (dir.size() - 4) / (1 + kEntryFixedSize)) return Refuse("bad entry count");
  size_t pos = 4;
  uint64_t data = 0;
  for (int32_t i = 0; i < count; ++i) {
    PackageEntry e;
    if (!ParseEntry(dir, pos, e)) return Refuse("directory entry runs past its end");
    if (!CheckEntry(e)) return false;
    data += ConsumedBytes(e);
    if (data > dataRoom) return Refuse("file data runs past the directory");
    g_state.totalSize += e.size;
    g_state.entries.push_back(std::move(e));
  }
  return true;
}

}  // namespace

PackageState& CurrentPackage() { return g_state; }

bool OpenPackage(const std::string& carrierPath, std::function<void()> progress) {
  g_state.carrierPath = carrierPath;
  g_state.progress = std::move(progress);
  g_state.entries.clear();
  g_state.unwritten.clear();
  g_state.totalSize = 0;
  g_state.firstDataOffset = 0;
  g_state.error.clear();
  Carrier carrier(carrierPath);
  uint64_t size = carrier.IsOpen() ? carrier.Size() : 0;
  size = CarrierContentEnd([&](uint64_t at, uint8_t* buffer, size_t n) { return carrier.ReadAt(at, buffer, n); },
                           size);
  uint8_t raw[kTrailerSize];
  if (size < kTrailerSize || !carrier.ReadAt(size - kTrailerSize, raw, kTrailerSize)) return false;
  if (std::string(reinterpret_cast<char*>(raw + 12), 4) != std::string(kTrailerMagic, 4)) return false;
  Trailer t{ReadLe32(raw), ReadLe32(raw + 4), ReadLe32(raw + 8)};
  if (t.storedDirectorySize > size - kTrailerSize) return Refuse("directory runs past the start of the file");
  uint64_t directoryStart = size - kTrailerSize - t.storedDirectorySize;
  if (t.firstDataOffset > directoryStart) return Refuse("first data offset past the directory");
  g_state.firstDataOffset = t.firstDataOffset;
  std::vector<uint8_t> dir;
  try {
    return LoadDirectory(carrier, directoryStart, t, dir) &&
           ParseDirectory(dir, directoryStart - t.firstDataOffset);
  } catch (const std::bad_alloc&) {
    return Refuse("not enough memory for the directory");
  }
}

bool ExtractEntry(size_t index, const os::FolderHandle& folder, const std::string& leaf, bool write) {
  if (index >= g_state.entries.size() || g_carrier == nullptr) return false;
  const PackageEntry& e = g_state.entries[index];
  if (e.size <= 0) {
    // An empty entry reads no data; a kept file is not truncated by it.
    if (write && !PutFile(e, folder, leaf, nullptr, 0)) g_state.unwritten.push_back(e.name);
    return true;
  }
  const size_t storedSize = size_t(e.storedSize);
  uint8_t* stored = g_stored.Room(storedSize);
  if (!g_carrier->Read(stored, storedSize)) {
    g_state.error = "The package " + g_state.carrierPath + " is damaged: data of " + e.name + " is cut short";
    return false;
  }
  if (!write) return false;
  const uint8_t* data = stored;
  if (e.size != e.storedSize) {
    // The decoder may write up to 8 bytes past the end of what it produces.
    bool sizeMatches = BlockDecodedSize(stored, storedSize) == e.size;
    uint8_t* decoded = sizeMatches ? g_decoded.Room(size_t(e.size) + 8) : nullptr;
    if (!sizeMatches || DecodeBlock(stored, storedSize, decoded, size_t(e.size) + 8) != size_t(e.size)) {
      g_state.error = "The package " + g_state.carrierPath + " is damaged: " + e.name + " does not decode";
      return false;
    }
    data = decoded;
  }
  if (!PutFile(e, folder, leaf, data, size_t(e.size))) g_state.unwritten.push_back(e.name);
  g_state.currentEntry = index;
  if (g_state.progress) g_state.progress();
  return true;
}

namespace {

// Extracts one file entry; false when it was kept or the package is damaged.
bool ExtractFile(size_t index, const DestinationFolder& dest, const std::vector<std::string>& keep) {
  const PackageEntry& e = g_state.entries[index];
  std::string native = NativePath(e.name);
  size_t slash = native.rfind(os::kFolderSeparator);
  std::string folder = slash == std::string::npos ? "" : native.substr(0, slash);
  std::string leaf = native.substr(slash == std::string::npos ? 0 : slash + 1);
  os::FolderHandle handle = dest.OpenFolder(folder);
  bool kept = handle.IsOpen() && IsKept(e.name, keep) && handle.RegularFileSize(leaf) > 0;
  return ExtractEntry(index, handle, leaf, !kept);
}

}  // namespace

bool ExtractPackage(const std::string& destination, const std::string& keepList) {
  g_state.error.clear();
  g_state.unwritten.clear();
  Carrier carrier(g_state.carrierPath);
  if (!carrier.IsOpen() || !carrier.Seek(g_state.firstDataOffset)) return true;
  std::vector<std::string> keep = KeepListExtensions(keepList);
  g_destination = NativePath(destination);
  if (g_destination.empty() || g_destination.back() != os::kFolderSeparator) g_destination += os::kFolderSeparator;
  DestinationFolder dest(g_destination, g_state.folderCreating);
  g_carrier = &carrier;
  bool result = true;
  try {
    for (size_t i = 0; i < g_state.entries.size() && g_state.error.empty(); ++i) {
      const PackageEntry& e = g_state.entries[i];
      if (g_state.stopRequested && g_state.stopRequested()) {
        ListRest(i);
        break;
      }
      if (e.kind == kKindFolder) {
        dest.OpenFolder(NativePath(e.name));
      } else if (e.kind == kKindFile && !ExtractFile(i, dest, keep)) {
        result = false;
      }
    }
  } catch (const std::bad_alloc&) {
    g_state.error = "Not enough memory to unpack " + g_state.carrierPath;
  }
  g_carrier = nullptr;
  g_stored.Release();
  g_decoded.Release();
  // One flush for every file written, instead of two per file.
  if (g_unflushed && g_state.flushWhenDone && !os::FlushFileSystemOf(g_destination) && g_state.error.empty())
    g_state.error = "The files unpacked into " + g_destination + " could not be written to the disk";
  g_unflushed = false;
  return result && g_state.error.empty();
}

void ClosePackage() { g_carrier = nullptr; }

}  // namespace velva::installer
