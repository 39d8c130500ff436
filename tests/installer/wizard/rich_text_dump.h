// A compact text form of a RichDocument for comparing in tests: paragraphs
// joined by "|", a run with formatting as {flags@points:text} (flags b, i, u;
// "@points" only when not the default size), a plain run as its bare text;
// a centred paragraph starts with "[c]", a right-aligned one with "[r]".
#pragma once

#include <sstream>
#include <string>

#include "installer/wizard/rich_text.h"

namespace velva::installer::testing {

inline std::string Dump(const RichDocument& doc) {
  std::ostringstream out;
  for (size_t p = 0; p < doc.paragraphs.size(); ++p) {
    if (p > 0) out << '|';
    if (doc.paragraphs[p].align == TextAlign::kCentre) out << "[c]";
    if (doc.paragraphs[p].align == TextAlign::kRight) out << "[r]";
    for (const TextRun& run : doc.paragraphs[p].runs) {
      std::string flags = std::string(run.bold ? "b" : "") + (run.italic ? "i" : "") +
                          (run.underline ? "u" : "");
      if (run.points != kDefaultTextPoints) {
        std::ostringstream size;
        size << '@' << run.points;
        flags += size.str();
      }
      if (flags.empty()) out << run.text;
      else out << '{' << flags << ':' << run.text << '}';
    }
  }
  return out.str();
}

}  // namespace velva::installer::testing
