// The real window of the system the program is built for.
#pragma once

#if defined(_WIN32)
#include "game/shell/win32/win32_host.h"
namespace velva::game { using NativeHost = Win32Host; }
#else
#include "game/shell/fltk/fltk_host.h"
namespace velva::game { using NativeHost = FltkHost; }
#endif
