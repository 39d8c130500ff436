/*
 * Builds the error report text and the mailto link that carries it. FormatReport writes through
 * FixedWriter into a caller's buffer without allocating, so the fault handler's fatal path can use
 * it. BuildReport sizes a std::string, lets FormatReport fill it and trims it to the written
 * length; BuildMailLink escapes that CR LF text for a link.
 */
#include "game/crash/crash_report.h"

#include <cstring>

namespace velva::game {
namespace {

constexpr const char* kGreeting = "Hello Velvadeck team,%0A";
constexpr const char* kMailIntro = "i discovered an Error with Velvadeck V 0.15. :%0A";

// Appends into a caller's buffer without allocating; keeps it terminated and
// drops what does not fit.
class FixedWriter {
 public:
  FixedWriter(char* out, size_t capacity) : out_(out), capacity_(capacity) {
    if (capacity_ > 0) out_[0] = '\0';
  }
  void Text(const char* text) {
    for (; *text != '\0'; ++text) Char(*text);
  }
  // Collects digits least significant first, then emits them reversed; 16 slots hold any 64-bit
  // value, and 0 still gives one digit. Example: 255 yields F, F, written as FF.
  void Hex(uint64_t value) {
    char digits[16];
    int count = 0;
    do {
      digits[count++] = "0123456789ABCDEF"[value & 0xF];
      value >>= 4;
    } while (value != 0);
    while (count > 0) Char(digits[--count]);
  }
  void Decimal(int32_t value) {
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
      Char('-');
      // Negating in unsigned arithmetic covers INT32_MIN: -2147483648 becomes magnitude
      // 2147483648, whose ten digits fill `digits` exactly.
      magnitude = 0u - magnitude;
    }
    char digits[10];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) Char(digits[--count]);
  }
  size_t Length() const { return length_; }

 private:
  void Char(char c) {
    // One byte is kept for the terminator and the rest is dropped silently: with capacity 8 at
    // most 7 characters are kept, and capacity 0 writes nothing.
    if (length_ + 1 >= capacity_) return;
    out_[length_++] = c;
    out_[length_] = '\0';
  }
  char* out_;
  size_t capacity_;
  size_t length_ = 0;
};

void HexLine(FixedWriter& w, const char* name, uint64_t value) {
  w.Text(name);
  w.Text("\t=\t0x");
  w.Hex(value);
}

}  // namespace

size_t FormatReport(const ReportFields& f, char* out, size_t capacity) {
  FixedWriter w(out, capacity);
  w.Text("0x");
  w.Hex(f.code);
  w.Text("\r\n\t");
  w.Text(f.description);
  w.Text("\r\n\r\nLine:\t");
  w.Decimal(f.line);
  w.Text("\r\nModul:\t");
  w.Text(f.module);
  if (f.systemError[0] != '\0') {
    w.Text("\r\nDll-Error:\t");
    w.Text(f.systemError);
  }
  w.Text("\r\n\r\n");
  HexLine(w, f.instructionPointerName, f.instructionPointer);
  for (size_t i = 0; i < f.registerCount; ++i) {
    w.Text("\r\n");
    HexLine(w, f.registers[i].name, f.registers[i].value);
  }
  return w.Length();
}

std::string BuildReport(const ReportFields& fields) {
  // Each text field may be long (an exception message); size for all of them.
  size_t capacity = 512 + std::strlen(fields.description) + std::strlen(fields.module) +
                    std::strlen(fields.systemError) + 48 * fields.registerCount;
  // FormatReport cuts at capacity - 1, and the resize trims the unused zero bytes to the length it
  // returns.
  std::string text(capacity, '\0');
  text.resize(FormatReport(fields, text.data(), capacity));
  return text;
}

std::string TextBoxContent(std::string_view report) {
  std::string content(report);
  content += "\r\n";
  return content;
}

std::string BuildMailLink(std::string_view address, std::string_view report) {
  std::string link = "mailto:";
  link += address;
  link += "?subject=Error Description&body=";
  link += kGreeting;
  link += kMailIntro;
  for (size_t i = 0; i < report.size(); ++i) {
    char c = report[i];
    // A CR LF pair becomes one %0A and tabs are dropped; a lone CR or LF is copied as it is.
    // Example: a, CR, LF, tab, b, % gives a%0Ab%25.
    if (c == '\r' && i + 1 < report.size() && report[i + 1] == '\n') {
      link += "%0A";
      ++i;
    } else if (c == '%') {
      link += "%25";
    } else if (c == '&') {
      link += "%26";
    } else if (c == '#') {
      link += "%23";
    } else if (c != '\t') {
      link += c;
    }
  }
  return link;
}

std::string_view ProgramFileName(std::string_view path) {
  size_t slash = path.find_last_of("/\\");  // a Windows path has either
  // With no separator the whole path comes back; a path ending in a separator gives an empty name.
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace velva::game
