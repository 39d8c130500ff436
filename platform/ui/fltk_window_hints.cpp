/*
 * Asks the window manager, through the Motif hints property, for a window with border and title
 * whose only function is moving. It tells a close request from other callback causes by FLTK's
 * current event.
 */
#include "platform/ui/fltk_window_hints.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace velva::ui {

namespace {

// The Motif window-manager hints every common window manager reads.
constexpr long kHintFunctions = 1L << 0, kHintDecorations = 1L << 1;
constexpr long kFunctionMove = 1L << 2;
constexpr long kDecorBorder = 1L << 1, kDecorTitle = 1L << 3;

}  // namespace

void AskForNoCloseBox(Fl_Window& window) {
  if (!window.shown() || !fl_display) return;
  Atom hints = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  // Flags, functions, decorations, input mode and status, as the Motif hints property holds them.
  long values[5] = {kHintFunctions | kHintDecorations, kFunctionMove, kDecorBorder | kDecorTitle, 0,
                    0};
  XChangeProperty(fl_display, fl_xid(&window), hints, hints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(values), 5);
  XFlush(fl_display);
}

// Meaningful only inside a callback, while Fl::event still holds the event that caused it.
bool IsCloseRequest() { return Fl::event() == FL_CLOSE; }

}  // namespace velva::ui
