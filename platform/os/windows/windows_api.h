// The system's declarations for the Windows backend. The system names some of
// its functions by macros (SetEnvironmentVariable, ReplaceFile, ...) that
// would rename ours of the same name; they go here, and the backend calls the
// W functions by their full names.
#pragma once

#include <windows.h>

#undef SetEnvironmentVariable
#undef ReplaceFile
