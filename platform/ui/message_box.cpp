#include "platform/ui/message_box.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

namespace velva::ui {

bool ShowMessageBox(const std::string& title, const std::string& text, BoxIcon icon) {
  if (!DisplayAvailable()) return false;
  fl_message_title(title.c_str());
  if (icon == BoxIcon::Information) {
    fl_message("%s", text.c_str());
  } else {
    fl_alert("%s", text.c_str());
  }
  return true;
}

}  // namespace velva::ui
