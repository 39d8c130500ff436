// A termination request (platform/os/termination.h) seen by the event loop:
// whatever loop waits at the time, the main window's or a modal dialog's,
// wakes up and hands the request to the program, which can then tidy up.
#pragma once

#include <functional>

namespace velva::ui {

// From now on, once a request arrives while a termination catcher lives: the
// modal dialogs that are open are closed (as by their close box), then
// `onRequest` runs once, from the event loop. Without a catcher nothing is
// watched.
void WatchTermination(std::function<void()> onRequest);

}  // namespace velva::ui
