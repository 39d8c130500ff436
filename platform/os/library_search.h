// Where the program takes the system's libraries from. A library loaded by
// name could otherwise be found first in the program's own folder or in the
// current folder, where anyone who can put a file there (a downloads folder)
// would have their code run inside the program, with its rights.
#pragma once

namespace velva::os {

// From here on, every library this process loads by name (its own loads and
// those the system makes for it) comes from the system's own folder; the
// current folder is no longer searched. Call it first thing in main, before
// anything loads a library. Does nothing where the system has no such search.
void RestrictLibrarySearchToSystem();

}  // namespace velva::os
