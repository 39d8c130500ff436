#include "setup_common/assets/setup_icons.h"

namespace velva::setup {

// Defined in the sources generated from the PNG files beside this one.
extern const uint8_t kInstallerIcon32[];
extern const size_t kInstallerIcon32_size;
extern const uint8_t kInstallerIcon16[];
extern const size_t kInstallerIcon16_size;
extern const uint8_t kUninstallerIcon32[];
extern const size_t kUninstallerIcon32_size;

std::span<const uint8_t> InstallerIcon32Png() { return {kInstallerIcon32, kInstallerIcon32_size}; }
std::span<const uint8_t> InstallerIcon16Png() { return {kInstallerIcon16, kInstallerIcon16_size}; }
std::span<const uint8_t> UninstallerIcon32Png() { return {kUninstallerIcon32, kUninstallerIcon32_size}; }

}  // namespace velva::setup
