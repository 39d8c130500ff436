/*
 * Asks the window manager for things through X: a Motif hints property drops the close box and
 * window menu, and a _NET_WM_STATE client message to the root window keeps a window above.
 * IsCloseRequest tells a close request apart by FLTK's current event. Both requests need the shown
 * window's native id and an open display, and return doing nothing without them.
 */
#include "platform/ui/fltk/window_hints.h"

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
  // The five longs are the flags, the functions (move only), the decorations (border and title
  // only), the input mode and the status.
  long values[5] = {kHintFunctions | kHintDecorations, kFunctionMove, kDecorBorder | kDecorTitle, 0,
                    0};
  XChangeProperty(fl_display, fl_xid(&window), hints, hints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(values), 5);
  // Sends the request now rather than when the event loop next flushes.
  XFlush(fl_display);
}

bool IsCloseRequest() { return Fl::event() == FL_CLOSE; }

void KeepWindowAbove(Fl_Window& window) {
  if (fl_display == nullptr || !window.shown()) return;
  Atom state = XInternAtom(fl_display, "_NET_WM_STATE", False);
  Atom above = XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False);
  // Zeroed first, so the data fields not set below are 0.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = fl_xid(&window);
  event.xclient.message_type = state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // add
  event.xclient.data.l[1] = static_cast<long>(above);
  event.xclient.data.l[3] = 1;  // sent by a normal application
  // A state change goes to the root window with these masks so the window manager receives it.
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(fl_display);
}

}  // namespace velva::ui
