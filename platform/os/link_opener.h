// Hands a web address or a mail link to the desktop's own handler (the
// browser, the mail program): through the shell on Windows, xdg-open (found
// in PATH) elsewhere, never waited for. Links come from package files, so only
// web and mail links are handed over: a file path or another scheme would let
// a package start a program.
#pragma once

#include <string>

namespace velva::os {

// The link as it is handed over: `link` with surrounding blanks removed when
// its scheme is http, https, ftp or mailto (case-insensitive); "http://" +
// `link` for a bare "www." address; "" for anything else.
std::string OpenableLink(const std::string& link);

// Opens the link; false when it is not openable (see above), no handler
// program could be started, or the system found no handler for it. Whether
// the browser or mail program then answers is not checked.
bool OpenLink(const std::string& link);

}  // namespace velva::os
