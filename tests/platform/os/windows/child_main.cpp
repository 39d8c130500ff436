// The child program of the Windows process tests. Its first argument says
// what to do:
//   echo ARG...   each further argument and "|" on standard output, "oops" on
//                 standard error, exit code 3
//   env NAME...   the working folder, then each variable's value (or
//                 "unset"), one per line
//   sleep MS      waits, then exits with 0
//   flood BYTES   writes that many bytes to standard output
#include <fcntl.h>
#include <io.h>
#include "platform/os/windows/windows_api.h"

#include <cstdio>
#include <string>

#include "platform/os/environment.h"
#include "platform/os/special_folders.h"
#include "platform/os/windows/wide_text.h"

using namespace velva::os;

int wmain(int argc, wchar_t** argv) {
  // Lines end in "\n" alone, as the tests expect them.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const std::string mode = argc > 1 ? Utf8(argv[1]) : "";
  if (mode == "echo") {
    for (int i = 2; i < argc; ++i) std::printf("%s|", Utf8(argv[i]).c_str());
    std::fprintf(stderr, "oops\n");
    return 3;
  }
  if (mode == "env") {
    std::printf("%s\n", SystemFolderPath(SystemFolder::Current).c_str());
    for (int i = 2; i < argc; ++i) std::printf("%s\n", EnvironmentVariable(Utf8(argv[i])).value_or("unset").c_str());
    return 0;
  }
  if (mode == "sleep" && argc > 2) {
    Sleep(DWORD(std::stoul(Utf8(argv[2]))));
    return 0;
  }
  if (mode == "flood" && argc > 2) {
    const std::string block(4096, 'x');
    for (size_t left = std::stoul(Utf8(argv[2])); left > 0;) {
      const size_t chunk = left < block.size() ? left : block.size();
      std::fwrite(block.data(), 1, chunk, stdout);
      left -= chunk;
    }
    return 0;
  }
  return 2;
}
