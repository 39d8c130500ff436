// The window toolkit's options (visible focus, tooltips, text dragging, ...)
// come from this program alone. Left to itself, FLTK reads them from its
// preferences files at the first use of an option and writes those files
// back (/etc/fltk/fltk.org/fltk.prefs as root, ~/.fltk/fltk.org/fltk.prefs
// otherwise), files that belong to no program of ours.
#pragma once

namespace velva::ui {

// Sets every option to the toolkit's own default and marks the options as
// read, so no preferences file is opened. Idempotent; call it before the
// first window (DisplayAvailable does).
void UseBuiltInToolkitOptions();

}  // namespace velva::ui
