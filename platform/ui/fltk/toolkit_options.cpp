#include "platform/ui/toolkit_options.h"

#include <FL/Fl.H>

namespace velva::ui {

namespace {

// FLTK keeps the options and the "already read" mark as private members and
// offers no way to skip its preferences files. An explicit instantiation may
// name private members, which hands their addresses to the functions below.
struct OptionsTag {
  friend unsigned char* OptionsReadMark(OptionsTag);
  friend unsigned char* OptionValues(OptionsTag);
};

template <unsigned char* ReadMark, unsigned char (*Values)[Fl::OPTION_LAST]>
struct OptionsAccess {
  friend unsigned char* OptionsReadMark(OptionsTag) { return ReadMark; }
  friend unsigned char* OptionValues(OptionsTag) { return *Values; }
};

template struct OptionsAccess<&Fl::options_read_, &Fl::options_>;

static_assert(Fl::OPTION_LAST == 5, "a new toolkit option needs its default here");

// The toolkit's defaults when no preferences file sets an option.
constexpr unsigned char kDefaults[Fl::OPTION_LAST] = {
    0,  // OPTION_ARROW_FOCUS
    1,  // OPTION_VISIBLE_FOCUS
    1,  // OPTION_DND_TEXT
    1,  // OPTION_SHOW_TOOLTIPS
    1,  // OPTION_FNFC_USES_GTK
};

}  // namespace

void UseBuiltInToolkitOptions() {
  unsigned char* readMark = OptionsReadMark(OptionsTag{});
  if (*readMark) return;
  unsigned char* values = OptionValues(OptionsTag{});
  for (int i = 0; i < Fl::OPTION_LAST; ++i) values[i] = kDefaults[i];
  *readMark = 1;
}

}  // namespace velva::ui
