// What our windows ask of the window manager (no close box, staying above),
// and how a close request is told apart from Escape.
#pragma once

class Fl_Window;

namespace velva::ui {

// Asks the window manager to offer no close box and no window menu (the
// window can still be moved). Call right after the window's show(); a close
// request that still arrives reaches the window's callback as before.
void AskForNoCloseBox(Fl_Window& window);

// Inside a window's callback: true when the window manager asked to close the
// window, false when the toolkit called it for the Escape key.
bool IsCloseRequest();

// Asks the window manager to keep the shown `window` above all others.
void KeepWindowAbove(Fl_Window& window);

}  // namespace velva::ui
