// How a writer of desktop files tells its caller what it is about to change,
// so the caller can record it first and take it back later.
#pragma once

#include <functional>
#include <string>

namespace velva::os {

struct ChangeObserver {
  // Called before a file is created or replaced (absolute path).
  std::function<void(const std::string& path)> fileWriting;
  // Called before a folder is created (absolute path); parents come first.
  std::function<void(const std::string& path)> folderCreating;

  void FileWriting(const std::string& path) const {
    if (fileWriting) fileWriting(path);
  }
  void FolderCreating(const std::string& path) const {
    if (folderCreating) folderCreating(path);
  }
};

// Creates folder (absolute) and its missing parents, telling observer about
// each before it is made. True when it is a folder afterwards.
bool CreateFolderObserved(const std::string& folder, const ChangeObserver& observer);

}  // namespace velva::os
