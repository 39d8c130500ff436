// The built-in icons of the installer (shown in the wizard's header until a
// package brings its own) and of the uninstaller, as PNG files with alpha
// compiled into the programs. Drawn by tools/setup_icons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velva::setup {

// Each returns the PNG bytes, in static storage that is never freed.
std::span<const uint8_t> InstallerIcon32Png();    // 32 x 32
std::span<const uint8_t> InstallerIcon16Png();    // 16 x 16
std::span<const uint8_t> UninstallerIcon32Png();  // 32 x 32

}  // namespace velva::setup
