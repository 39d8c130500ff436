// The licence and readme viewer of the wizard: read-only, white, wrapping at
// its width, scrolling when the text is taller.
#pragma once

#include <FL/Fl_Text_Display.H>

#include <string>

namespace velva::installer {

class TextPane : public Fl_Text_Display {
 public:
  TextPane(int x, int y, int w, int h);
  ~TextPane() override;
  // Loads the file as text; false (and empty) when it is missing, unreadable
  // or holds nothing but blanks.
  bool LoadFile(const std::string& path);
  std::string Text() const;

 private:
  Fl_Text_Buffer* buffer_;
};

}  // namespace velva::installer
