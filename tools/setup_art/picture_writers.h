// Writers of the two Windows picture formats the setup folder carries: a 24-bit
// bitmap (the side picture) and an icon file with 32-bit entries (header.ico).
#pragma once

#include <string>
#include <vector>

namespace velva::gfx {
class Image;
}

namespace velva::tools {

// Writes image as an uncompressed bottom-up 24-bit BMP (alpha dropped).
// False when the image is null or the file cannot be written.
bool WriteBmp24(const std::string& path, const gfx::Image* image);

// Writes an icon file with one 32-bit entry (BGRA pixels and the AND mask,
// set where alpha is 0) per image, in the given order. Sides must be 1..256.
// False for a bad image or when the file cannot be written.
bool WriteIcon(const std::string& path, const std::vector<const gfx::Image*>& images);

}  // namespace velva::tools
