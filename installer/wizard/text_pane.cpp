/*
 * A read-only FLTK text display that owns its own buffer. LoadFile replaces the buffer's text with
 * a file's bytes, up to 8 MiB, and Text copies that text back out.
 */
#include "installer/wizard/text_pane.h"

#include <fstream>
#include <iterator>

#include "installer/wizard/wizard_fonts.h"

namespace velva::installer {

namespace {

constexpr size_t kMaxTextFile = size_t{8} << 20;

}  // namespace

TextPane::TextPane(int x, int y, int w, int h) : Fl_Text_Display(x, y, w, h), buffer_(new Fl_Text_Buffer) {
  buffer(buffer_);
  wrap_mode(WRAP_AT_BOUNDS, 0);
  color(FL_WHITE);
  WizardFont font = GetWizardFont(3);
  textfont(font.face);
  textsize(font.size);
}

TextPane::~TextPane() {
  // Detaches the buffer before deleting it, so the display keeps no pointer to freed memory.
  buffer(nullptr);
  delete buffer_;
}

bool TextPane::LoadFile(const std::string& path) {
  // Clearing first means every false return leaves the pane empty.
  buffer_->text("");
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text;
  char chunk[4096];
  // The last partial chunk fails read() but still has gcount() > 0, so it is appended too.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, size_t(in.gcount()));
    if (text.size() > kMaxTextFile) return false;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return false;
  buffer_->text(text.c_str());
  return true;
}

std::string TextPane::Text() const {
  char* text = buffer_->text();
  std::string out = text ? text : "";
  // Fl_Text_Buffer::text() returns a malloc'd copy that the caller must free.
  free(text);
  return out;
}

}  // namespace velva::installer
