// A bounded reader of the RTF that licence and readme files are written in:
// text, paragraphs and their alignment (\ql, \qc, \qr), bold/italic/underline,
// font sizes, Windows-1252 and Unicode escapes, tables as tab-separated lines.
// Everything else (fonts, colours, pictures, objects, headers, fields'
// instructions ...) is skipped.
#pragma once

#include <string_view>

#include "installer/wizard/rich_text.h"

namespace velva::installer {

inline constexpr int kMaxRtfGroupDepth = 256;      // deeper groups are flattened
inline constexpr size_t kMaxRtfWordLength = 32;    // letters of a control word
inline constexpr size_t kMaxRtfParamDigits = 10;   // digits of its parameter

// True when bytes start (after white space) with "{\rtf".
bool LooksLikeRtf(std::string_view bytes);

// Reads RTF into paragraphs of runs. Never fails hard: input that does not
// look like RTF or exceeds kMaxRichTextInput gives an empty document with
// error set; damaged RTF (unclosed groups, too deep nesting, bad escapes)
// gives the text read so far, or read around the damage, with error set.
// Control words longer than kMaxRtfWordLength or with more than
// kMaxRtfParamDigits digits are ignored. Output is bounded by kMaxRichTextOutput.
RichDocument ParseRtf(std::string_view bytes);

}  // namespace velva::installer
