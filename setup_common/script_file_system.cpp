// Scripting.FileSystemObject and its text streams for installation scripts.
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/os/file_changes.h"
#include "platform/os/folder_separator.h"
#include "platform/os/folders.h"
#include "platform/os/utf8_path.h"
#include "setup_common/script_host_support.h"

namespace velva::setup::script_host {

namespace {

namespace fs = std::filesystem;

// Largest file read for reading: 64 << 20 is 67,108,864 bytes, all of it held in memory at once.
constexpr size_t kMaxTextFileBytes = 64 << 20;
// Values scripts pass as OpenTextFile's mode; any other number fails as an invalid mode.
constexpr int kForReading = 1, kForWriting = 2, kForAppending = 8;

// State behind one stream object, owned through a raw pointer in the object's hidden property: a
// read stream holds the whole file and a byte offset into it, a write stream holds the open file.
struct TextStream {
  std::string content;  // reading: the whole file
  size_t position = 0;
  std::ofstream out;    // writing and appending
  bool reading = false;
};

// Looks at a link itself, not its target, so a dangling link counts as existing and blocks the
// no-overwrite cases.
bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Reads the pointer back from this; null when the property is missing or Finalize has already run,
// which every caller treats as not open.
TextStream* StreamOf(duk_context* ctx) {
  duk_push_this(ctx);
  duk_get_prop_string(ctx, -1, DUK_HIDDEN_SYMBOL("stream"));
  auto* stream = static_cast<TextStream*>(duk_get_pointer(ctx, -1));
  duk_pop_2(ctx);
  return stream;
}

int ReadAll(duk_context* ctx) {
  TextStream* s = StreamOf(ctx);
  if (s == nullptr || !s->reading) return HostFail("ReadAll: the file is not open for reading");
  // The min keeps substr in range, because ReadLine leaves position one past the end when the last
  // line has no newline.
  std::string rest = s->content.substr(std::min(s->position, s->content.size()));
  s->position = s->content.size();
  duk_push_lstring(ctx, rest.data(), rest.size());
  return 1;
}

int ReadLine(duk_context* ctx) {
  TextStream* s = StreamOf(ctx);
  if (s == nullptr || !s->reading) return HostFail("ReadLine: the file is not open for reading");
  if (s->position >= s->content.size()) return HostFail("ReadLine: input past end of file");
  size_t end = s->content.find('\n', s->position);
  if (end == std::string::npos) end = s->content.size();
  std::string line = s->content.substr(s->position, end - s->position);
  // A CR before the LF is dropped, so CR LF files yield the same lines as LF files.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  s->position = end + 1;
  duk_push_lstring(ctx, line.data(), line.size());
  return 1;
}

int AtEnd(duk_context* ctx) {
  TextStream* s = StreamOf(ctx);
  // A write stream or missing state reports the end, so a read loop on it stops at once.
  duk_push_boolean(ctx, s == nullptr || !s->reading || s->position >= s->content.size());
  return 1;
}

int WriteText(duk_context* ctx, bool newLine) {
  TextStream* s = StreamOf(ctx);
  if (s == nullptr || s->reading || !s->out.is_open()) return HostFail("Write: the file is not open for writing");
  // The file is opened binary, so WriteLine's CR LF reaches it unchanged; a missing argument
  // writes nothing.
  s->out << TextArg(ctx, 0) << (newLine ? "\r\n" : "");
  if (!s->out) return HostFail("Write: the file could not be written");
  return 0;
}
int Write(duk_context* ctx) { return WriteText(ctx, false); }
int WriteLine(duk_context* ctx) { return WriteText(ctx, true); }

int Close(duk_context* ctx) {
  TextStream* s = StreamOf(ctx);
  // Only a write file needs closing; the state stays attached, and later writes fail as not open.
  if (s != nullptr && s->out.is_open()) s->out.close();
  return 0;
}

duk_ret_t Finalize(duk_context* ctx) {
  duk_get_prop_string(ctx, 0, DUK_HIDDEN_SYMBOL("stream"));
  // Frees the state and clears the pointer, so any later read of the property yields null instead
  // of freed memory.
  delete static_cast<TextStream*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  duk_push_pointer(ctx, nullptr);
  duk_put_prop_string(ctx, 0, DUK_HIDDEN_SYMBOL("stream"));
  return 0;
}

// Pushes a stream object that owns s.
void PushStream(duk_context* ctx, std::unique_ptr<TextStream> s) {
  duk_push_object(ctx);
  // Ownership moves from the unique_ptr to the object; only Finalize frees it.
  duk_push_pointer(ctx, s.release());
  duk_put_prop_string(ctx, -2, DUK_HIDDEN_SYMBOL("stream"));
  static const Method kMethods[] = {
      {"ReadAll", HostFunction<ReadAll>, 0},   {"ReadLine", HostFunction<ReadLine>, 0},
      {"Write", HostFunction<Write>, 1},       {"WriteLine", HostFunction<WriteLine>, DUK_VARARGS},
      {"Close", HostFunction<Close>, 0},
  };
  AddMethods(ctx, kMethods, sizeof kMethods / sizeof kMethods[0]);
  // AtEndOfStream is a getter property, not a method; with object, key and getter pushed, the
  // object sits at -3.
  duk_push_string(ctx, "AtEndOfStream");
  duk_push_c_function(ctx, HostFunction<AtEnd>, 0);
  duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_GETTER);
  duk_push_c_function(ctx, Finalize, 1);
  duk_set_finalizer(ctx, -2);
}

int OpenStream(duk_context* ctx, const std::string& path, int mode, bool create) {
  // On any failure below, returning kFailed destroys s here, before HostFunction raises the script
  // error.
  auto s = std::make_unique<TextStream>();
  bool exists = os::KindOfPath(path) == os::PathKind::File;
  if (mode == kForReading) {
    // Any false from ReadFileLimited, whatever its cause, is reported as not found.
    if (!os::ReadFileLimited(path, kMaxTextFileBytes, s->content)) return HostFail("File not found: " + path);
    s->reading = true;
  } else if (mode == kForWriting || mode == kForAppending) {
    // Writing and appending need an existing regular file unless create is set; appending keeps
    // the content, writing truncates it.
    if (!exists && !create) return HostFail("File not found: " + path);
    s->out.open(path, std::ios::binary | (mode == kForAppending ? std::ios::app : std::ios::trunc));
    if (!s->out.is_open()) return HostFail("Permission denied: " + path);
  } else {
    return HostFail("OpenTextFile: invalid mode");
  }
  PushStream(ctx, std::move(s));
  return 1;
}

int CreateTextFile(duk_context* ctx) {
  std::string path = PathArg(ctx, 0);
  // Overwrite defaults to true; only an explicit false refuses an existing path.
  if (!FlagArg(ctx, 1, true) && Exists(path)) return HostFail("File already exists: " + path);
  return OpenStream(ctx, path, kForWriting, true);
}

int OpenTextFile(duk_context* ctx) {
  // Mode defaults to reading when absent or not a number; int() truncates a fraction, so 2.5 acts
  // as writing.
  return OpenStream(ctx, PathArg(ctx, 0), int(NumberArg(ctx, 1, kForReading)), FlagArg(ctx, 2, false));
}

int FileExists(duk_context* ctx) {
  std::error_code error;
  duk_push_boolean(ctx, fs::is_regular_file(PathArg(ctx, 0), error));
  return 1;
}

int FolderExists(duk_context* ctx) {
  std::error_code error;
  duk_push_boolean(ctx, fs::is_directory(PathArg(ctx, 0), error));
  return 1;
}

int CreateFolder(duk_context* ctx) {
  std::string path = PathArg(ctx, 0);
  while (path.size() > 1 && os::IsFolderSeparator(path.back())) path.pop_back();
  if (Exists(path)) return HostFail("File already exists: " + path);
  if (!os::CreateOneFolder(path)) return HostFail("Path not found: " + path);
  duk_push_string(ctx, path.c_str());
  return 1;
}

int CopyFile(duk_context* ctx) {
  std::string source = PathArg(ctx, 0);
  std::string target = PathArg(ctx, 1);
  // A target ending in a separator names a folder: "a/b.txt" copied to "out/" goes to "out/b.txt".
  if (!target.empty() && os::IsFolderSeparator(target.back()))
    target += os::Utf8Text(os::Utf8Path(source).filename());
  // The target check comes before the source check, so with overwrite false a missing source and
  // an existing target reports the target.
  if (!FlagArg(ctx, 2, true) && Exists(target)) return HostFail("File already exists: " + target);
  if (os::KindOfPath(source) == os::PathKind::Missing) return HostFail("File not found: " + source);
  if (!os::CopyFileReplacing(source, target)) return HostFail("Permission denied: " + target);
  return 0;
}

int DeleteFile(duk_context* ctx) {
  std::string path = PathArg(ctx, 0);
  // A folder path is refused as not found; only other kinds go on to removal.
  if (os::KindOfPath(path) == os::PathKind::Missing || os::KindOfPath(path) == os::PathKind::Folder)
    return HostFail("File not found: " + path);
  if (!os::RemoveOneFile(path)) return HostFail("Permission denied: " + path);
  return 0;
}

int DeleteFolder(duk_context* ctx) {
  std::string path = PathArg(ctx, 0);
  while (path.size() > 1 && os::IsFolderSeparator(path.back())) path.pop_back();
  if (os::KindOfPath(path) != os::PathKind::Folder) return HostFail("Path not found: " + path);
  if (!os::RemoveFolderTree(path)) return HostFail("Permission denied: " + path);
  return 0;
}

}  // namespace

void PushFileSystemObject(duk_context* ctx) {
  duk_push_object(ctx);
  // Optional arguments use DUK_VARARGS, so absent ones read as missing and take their defaults.
  static const Method kMethods[] = {
      {"FileExists", HostFunction<FileExists>, 1},
      {"FolderExists", HostFunction<FolderExists>, 1},
      {"CreateFolder", HostFunction<CreateFolder>, 1},
      {"CopyFile", HostFunction<CopyFile>, DUK_VARARGS},
      {"DeleteFile", HostFunction<DeleteFile>, DUK_VARARGS},
      {"DeleteFolder", HostFunction<DeleteFolder>, DUK_VARARGS},
      {"CreateTextFile", HostFunction<CreateTextFile>, DUK_VARARGS},
      {"OpenTextFile", HostFunction<OpenTextFile>, DUK_VARARGS},
  };
  AddMethods(ctx, kMethods, sizeof kMethods / sizeof kMethods[0]);
}

}  // namespace velva::setup::script_host
