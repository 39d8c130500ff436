// Reader of install packages: opens the package at the tail of a carrier file
// (trailer, directory), then extracts its entries in order into a folder.
// One package is open at a time, held in the global PackageState.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/folder_handle.h"

namespace velva::installer {

struct PackageEntry {
  std::string name;            // relative path, "\" separated; folders may end in "\"
  uint32_t kind = 0;           // 0 folder, 1 file, anything else ignored
  int32_t size = 0;            // bytes after decoding
  int32_t storedSize = 0;      // bytes in the package; equal to size when stored plainly
  uint32_t dataOffset = 0;     // informational only
  uint64_t creationTime = 0;   // 100-ns ticks since 1601-01-01 UTC
  uint64_t lastWriteTime = 0;  // same units
};

struct PackageState {
  std::string carrierPath;
  uint32_t firstDataOffset = 0;
  int64_t totalSize = 0;                // sum of all entry sizes, bytes
  std::function<void()> progress;       // after each file written, or empty
  size_t currentEntry = 0;              // index of the entry the progress call is about
  // Asked once when a target file cannot be created; true when it is worth
  // trying again (the administrator login). Empty: no retry.
  std::function<bool()> retryAfterLogin;
  // Told before extraction makes a folder or creates or replaces a file (full
  // native paths), so that an installation can record the change and take it
  // back. A fileWriting that returns false skips the file (it is listed in
  // unwritten). Either may be empty.
  std::function<void(const std::string& path)> folderCreating;
  std::function<bool(const std::string& path)> fileWriting;
  // Asked when a file cannot be created: writes the bytes another way (after
  // the administrator login) and returns true, or returns false. Used in
  // place of retryAfterLogin when set.
  std::function<bool(const std::string& path, const uint8_t* data, size_t size)> writeAfterFailure;
  // Asked before each entry: true stops the extraction; the files not yet
  // written are listed in unwritten and error says it was interrupted.
  std::function<bool()> stopRequested;
  // Whether ExtractPackage flushes what it wrote to the disk before it
  // returns. False for a folder that is thrown away after the run anyway.
  bool flushWhenDone = true;
  std::vector<PackageEntry> entries;
  // Names of files the last ExtractPackage could not create; their data was
  // skipped and the extraction went on.
  std::vector<std::string> unwritten;
  // Why the last OpenPackage or ExtractPackage failed (refused or damaged
  // package, I/O error); empty when nothing went wrong.
  std::string error;
};

// The one package state.
PackageState& CurrentPackage();

// Reads trailer and directory of carrierPath (in a signed Windows program,
// the last ones before its signature). False when there is no package
// (missing or empty file, no "Pack" trailer: error stays empty) or when the
// package is refused (sizes or offsets beyond the file, damaged directory,
// an entry name leaving the destination: error says why). On false the entry
// list is empty.
bool OpenPackage(const std::string& carrierPath, std::function<void()> progress = {});

// Extracts every entry in order into destination ("\" or "/" separated).
// Files whose extension is on the keep list and that exist with a size above
// 0 are left untouched. True unless a file was kept or the package turned out
// damaged (then extraction stops, error is set and no partial file is left).
// Files that cannot be created are skipped and listed in unwritten.
bool ExtractPackage(const std::string& destination, const std::string& keepList);

// Reads the data of the entry at index from the open carrier; with write set,
// writes it into `folder` under leaf (a folder that is not open makes the
// file unwritten). False without write, or when the data is damaged (error
// set). Used by ExtractPackage.
bool ExtractEntry(size_t index, const os::FolderHandle& folder, const std::string& leaf, bool write);

// Ends reading; the state keeps its entry list until the next OpenPackage.
void ClosePackage();

}  // namespace velva::installer
