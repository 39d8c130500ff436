// The wizard's read-only text viewer for the licence and readme pages on
// Windows: a RichEdit control that shows a RichDocument, wrapped at its width
// (never scrolled sideways), with emphasis, sizes, blank lines and alignment
// kept. Files are read by our own readers only; the control is given either
// plain UTF-16 text or RTF that we write from the document.
#pragma once

#include <windows.h>

#include <string>

#include "installer/wizard/rich_text.h"
#include "installer/wizard/wizard_window.h"

namespace velva::installer {

// A viewer at (x, y) of `parent`'s inside, w x h pixels, with control id `id`.
// The keys scroll as in a viewer (End shows the end of the text, Home its
// start); Return, Tab and Escape are left to the window.
HWND MakeTextViewer(HWND parent, int x, int y, int w, int h, int id);

// Shows `doc`, scrolled to the top. False when the control refused the text.
bool ShowDocument(HWND viewer, const RichDocument& doc);

// The RTF the viewer is given for `doc`: its paragraphs, alignment, emphasis
// and sizes, every character outside printable ASCII as a Unicode escape.
std::string DocumentAsRtf(const RichDocument& doc);

// How far the viewer is scrolled and whether the text's end is in sight.
ViewerSight SightOf(HWND viewer);

}  // namespace velva::installer
