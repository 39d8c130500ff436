// Where a program's text output goes when it was built as a windowed program
// (on Windows: the GUI subsystem, so no console window opens on its own). Its
// command-line forms (quiet runs, help, reports) still write to the console
// they were started from.
#pragma once

namespace velva::os {

// Call first thing in main, before anything writes. Each standard stream
// (output, errors) that has nowhere to go is connected to the console of the
// process that started this one, when that process has a console; the C and
// C++ streams (printf, std::cout, std::cerr) then write there. A stream the
// starter redirected (to a pipe or a file) keeps its place, and a program
// started without any console stays without one: nothing opens a window.
// Returns true when a console was attached. Where every program inherits its
// terminal (POSIX) it does nothing and returns false.
bool ConnectToParentConsole();

}  // namespace velva::os
