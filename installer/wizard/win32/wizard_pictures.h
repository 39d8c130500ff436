// The wizard's two pictures on Windows: the side picture of the welcome and
// last pages and the header icon ("header.ico", else the installer's built-in
// icon), each a BMP, icon, PNG, JPEG or GIF file recognised by its content
// (platform/gfx/picture_file.h). A file nothing reads gives no picture.
#pragma once

#include <windows.h>

#include <string>

namespace velva::installer {

// The bitmap of `path`; null for "" or an unreadable file. The caller owns it.
HBITMAP LoadSidePicture(const std::string& path);

// The 32 x 32 icon of `path`, else the built-in one (null only when even that
// cannot be made). The caller owns it.
HICON LoadHeaderIcon(const std::string& path);

// Paints an owner-drawn picture control: white, with `bitmap` or `icon`
// centred in it and cut at its edges.
void DrawPicture(const DRAWITEMSTRUCT& item, HBITMAP bitmap, HICON icon);

}  // namespace velva::installer
