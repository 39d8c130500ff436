// The part of the other platform's script host that installation scripts
// use, offered to the embedded engine:
//   new ActiveXObject("Scripting.FileSystemObject"): FileExists,
//     FolderExists, CreateFolder, CopyFile, DeleteFile, DeleteFolder,
//     CreateTextFile and OpenTextFile giving text streams with ReadAll,
//     ReadLine, AtEndOfStream, Write, WriteLine and Close;
//   new ActiveXObject("WScript.Shell"): Run (argument vector or command
//     line, optional wait; no shell, no search path), ExpandEnvironmentStrings,
//     RegRead, RegWrite, RegDelete on the registry store.
// Paths in "\" form are made native. Failures throw script errors, as the
// original host does; any other component name throws as unavailable.
#pragma once

#include "duktape.h"

namespace velva::setup {

// Defines the global ActiveXObject constructor.
void RegisterScriptHost(duk_context* ctx);

}  // namespace velva::setup
