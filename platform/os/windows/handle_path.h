// The path of an opened file or folder, and opening a name inside an opened
// folder without following a link there: what stands in for the POSIX
// backend's *at() calls. The folder handle keeps its folder from being
// renamed or removed, so the path stays the folder's.
#pragma once

#include "platform/os/windows/windows_api.h"

#include <string>

namespace velva::os {

// The full path ("\\?\C:\...") of the opened item; "" when the system cannot tell.
std::wstring PathOfHandle(HANDLE handle);

// PathOfHandle(folder) + "\" + name (one component); "" when either is unusable.
std::wstring ChildPath(HANDLE folder, const std::string& name);

// Opens the folder at `path` itself (a link there is not followed: it opens
// as the link, which callers refuse). Share modes keep it from being moved.
HANDLE OpenFolderHandle(const std::wstring& path, bool followLink);

// True when the handle is a real folder (not a link, junction or mount point).
bool IsRealFolderHandle(HANDLE handle);

}  // namespace velva::os
