/*
 * Replaces a file in one call by running a FileReplacement's Begin, Write and Commit in order,
 * stopping at the first failure.
 */
#include "platform/os/file_replacement.h"

namespace velva::os {

bool ReplaceFile(const std::string& target, std::string_view bytes, NewFileAccess access,
                 TemporaryName naming) {
  FileReplacement replacement;
  return replacement.Begin(target, access, naming) && replacement.Write(bytes) &&
         replacement.Commit();
}

}  // namespace velva::os
