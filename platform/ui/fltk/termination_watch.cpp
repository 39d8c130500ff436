/*
 * Connects the operating system's termination wake handle to the FLTK event loop. The handle is
 * added as a file descriptor; when it turns readable, Woken removes it, hides the open modal
 * windows and then runs the stored callback. g_watched remembers the registered handle so repeated
 * calls don't add it twice.
 */
#include "platform/ui/termination_watch.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "platform/os/termination.h"

namespace velva::ui {

namespace {

// Bounds the loop, so a modal window that is still modal after hide() cannot keep it spinning.
constexpr int kMostNestedDialogs = 16;

std::function<void()> g_onRequest;
// -1 while no handle is registered; reset in Woken so a later WatchTermination can register again.
int g_watched = -1;

void Woken(int fd, void*) {
  Fl::remove_fd(fd);  // the handle stays readable: once is enough
  g_watched = -1;
  for (int i = 0; i < kMostNestedDialogs && Fl::modal() != nullptr; ++i) Fl::modal()->hide();
  if (g_onRequest) g_onRequest();
}

}  // namespace

void WatchTermination(std::function<void()> onRequest) {
  // Replaced even when the handle is already watched, so a later call changes what runs.
  g_onRequest = std::move(onRequest);
  int handle = os::TerminationWakeHandle();
  // A negative handle means nothing is watched.
  if (handle < 0 || handle == g_watched) return;
  g_watched = handle;
  Fl::add_fd(handle, FL_READ, Woken);
}

}  // namespace velva::ui
