#include "installer/wizard/rtf_reader.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velva::installer {
namespace {

// Groups whose content is no text for the reader: tables of fonts, colours and
// styles, document information, pictures, objects, headers and footers, field
// instructions (the field's result is kept) and the like.
constexpr std::string_view kSkippedDestinations[] = {
    "fonttbl",     "colortbl",    "stylesheet", "info",         "pict",
    "object",      "objdata",     "result",     "header",       "headerl",
    "headerr",     "headerf",     "footer",     "footerl",      "footerr",
    "footerf",     "footnote",    "fldinst",    "listtable",    "listoverridetable",
    "revtbl",      "rsidtbl",     "filetbl",    "themedata",    "colorschememapping",
    "latentstyles", "datastore",  "xmlnstbl",   "generator",    "pgdsctbl",
    "nonshppict",  "shp",         "shpinst",    "annotation",   "atnid",
    "atnauthor",   "template",    "docvar",     "xe",           "tc",
    "txe",         "rxe",         "bkmkstart",  "bkmkend",      "pn",
    "pntxta",      "pntxtb",      "comment",    "userprops",    "private"};

constexpr std::string_view kUnderlineStyles[] = {
    "uld",     "uldash",  "uldashd",   "uldashdd",   "uldb",       "ulhwave",
    "ulldash", "ulth",    "ulthd",     "ulthdash",   "ulthdashd",  "ulthdashdd",
    "ulthldash", "ululdbwave", "ulw",  "ulwave"};

struct SymbolWord {
  std::string_view word;
  char32_t cp;
};

constexpr SymbolWord kSymbolWords[] = {
    {"tab", U'\t'},          {"line", U'\n'},        {"lbr", U'\n'},
    {"emdash", 0x2014},      {"endash", 0x2013},     {"emspace", 0x2003},
    {"enspace", 0x2002},     {"qmspace", 0x2005},    {"bullet", 0x2022},
    {"lquote", 0x2018},      {"rquote", 0x2019},     {"ldblquote", 0x201C},
    {"rdblquote", 0x201D}};

constexpr int kMaxFallbackSkip = 16;  // \ucN beyond this is clamped
constexpr long long kMinHalfPoints = 2, kMaxHalfPoints = 3276;

template <size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view word) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct GroupState {
  TextRun format;  // formatting only; text unused
  TextAlign align = TextAlign::kLeft;
  int fallbackChars = 1;  // \ucN: characters standing in for each \uN
  bool skip = false;      // inside a destination that holds no text
};

struct ControlWordToken {
  std::string_view word;
  bool hasParam = false;
  long long param = 0;
};

// One pass over the input with an explicit group stack (no recursion).
class RtfParser {
 public:
  explicit RtfParser(std::string_view in) : in_(in) {}
  RichDocument Run();

 private:
  bool AtEnd() const { return pos_ >= in_.size(); }
  void OpenGroup();
  void CloseGroup();
  void ReadControl();
  bool ReadControlWord(ControlWordToken& token);
  void ControlWord(const ControlWordToken& token);
  bool FormattingWord(const ControlWordToken& token);
  void ControlSymbol(char c);
  void HexEscape();
  void Unicode(long long value);
  void Literal(unsigned char byte);
  bool ConsumeFallback();
  void Emit(char32_t cp);
  void EndParagraph();

  std::string_view in_;
  size_t pos_ = 0;
  GroupState state_;
  std::vector<GroupState> stack_;  // saved states of the open groups
  size_t flattened_ = 0;           // open groups beyond kMaxRtfGroupDepth
  int fallbackLeft_ = 0;           // characters still to skip after a \uN
  char32_t highSurrogate_ = 0;     // first half of a pair written as two \uN
  int pendingCells_ = 0;           // cell ends not yet written as tabs
  bool done_ = false;              // the document's outer group has closed
  RichTextBuilder out_;
};

RichDocument RtfParser::Run() {
  pos_ = in_.find('{');
  while (!AtEnd() && !done_ && !out_.Full()) {
    const char c = in_[pos_++];
    if (c == '{') OpenGroup();
    else if (c == '}') CloseGroup();
    else if (c == '\\') ReadControl();
    else if (c != '\r' && c != '\n') Literal(static_cast<unsigned char>(c));
  }
  if (!done_ && !out_.Full()) out_.SetError("the document ends inside an open group");
  if (highSurrogate_ != 0) Emit(0xFFFD);
  return out_.Finish();
}

void RtfParser::OpenGroup() {
  fallbackLeft_ = 0;
  if (stack_.size() >= static_cast<size_t>(kMaxRtfGroupDepth)) {
    ++flattened_;
    out_.SetError("groups nested deeper than the limit were flattened");
    return;
  }
  stack_.push_back(state_);
}

void RtfParser::CloseGroup() {
  fallbackLeft_ = 0;
  if (flattened_ > 0) {
    --flattened_;
    return;
  }
  if (stack_.empty()) return;
  state_ = stack_.back();
  stack_.pop_back();
  done_ = stack_.empty();
}

void RtfParser::ReadControl() {
  if (AtEnd()) return;
  if (!IsLetter(in_[pos_])) {
    ControlSymbol(in_[pos_++]);
    return;
  }
  ControlWordToken token;
  if (ReadControlWord(token)) {
    ControlWord(token);
  } else {
    out_.SetError("a control word or its parameter was too long and was ignored");
    ConsumeFallback();
  }
}

// Reads letters, an optional signed parameter and the delimiting space.
// False when the word or its parameter exceeds the limits.
bool RtfParser::ReadControlWord(ControlWordToken& token) {
  const size_t start = pos_;
  while (!AtEnd() && IsLetter(in_[pos_])) ++pos_;
  token.word = in_.substr(start, pos_ - start);
  const bool negative = !AtEnd() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
                        IsDigit(in_[pos_ + 1]);
  if (negative) ++pos_;
  const size_t digitsStart = pos_;
  while (!AtEnd() && IsDigit(in_[pos_])) {
    if (pos_ - digitsStart < kMaxRtfParamDigits) token.param = token.param * 10 + (in_[pos_] - '0');
    ++pos_;
  }
  const size_t digits = pos_ - digitsStart;
  token.hasParam = digits > 0;
  if (negative) token.param = -token.param;
  if (!AtEnd() && in_[pos_] == ' ') ++pos_;
  return token.word.size() <= kMaxRtfWordLength && digits <= kMaxRtfParamDigits;
}

void RtfParser::ControlWord(const ControlWordToken& t) {
  if (t.word == "bin") {  // raw bytes follow; they may hold braces
    if (t.hasParam && t.param > 0)
      pos_ += static_cast<size_t>(std::min<long long>(t.param, in_.size() - pos_));
    ConsumeFallback();
    return;
  }
  if (ConsumeFallback() || state_.skip) return;
  if (Contains(kSkippedDestinations, t.word)) {
    state_.skip = true;
  } else if (t.word == "u") {
    if (t.hasParam) Unicode(t.param);
  } else if (t.word == "uc") {
    if (t.hasParam) state_.fallbackChars = static_cast<int>(std::clamp<long long>(t.param, 0, kMaxFallbackSkip));
  } else if (t.word == "par" || t.word == "sect" || t.word == "page" || t.word == "row") {
    EndParagraph();
  } else if (t.word == "pard" || t.word == "ql" || t.word == "qj" || t.word == "qd") {
    state_.align = TextAlign::kLeft;
  } else if (t.word == "qc") {
    state_.align = TextAlign::kCentre;
  } else if (t.word == "qr") {
    state_.align = TextAlign::kRight;
  } else if (t.word == "cell" || t.word == "nestcell") {
    ++pendingCells_;
  } else if (!FormattingWord(t)) {
    for (const SymbolWord& symbol : kSymbolWords)
      if (symbol.word == t.word) Emit(symbol.cp);
  }
}

// Character formatting; false when the word is none of them.
bool RtfParser::FormattingWord(const ControlWordToken& t) {
  const bool on = !t.hasParam || t.param != 0;
  TextRun& f = state_.format;
  if (t.word == "plain") f = TextRun{};
  else if (t.word == "b") f.bold = on;
  else if (t.word == "i") f.italic = on;
  else if (t.word == "ul" || Contains(kUnderlineStyles, t.word)) f.underline = on;
  else if (t.word == "ulnone") f.underline = false;
  else if (t.word == "fs") {
    if (t.hasParam && t.param > 0)
      f.points = static_cast<double>(std::clamp(t.param, kMinHalfPoints, kMaxHalfPoints)) / 2.0;
  } else {
    return false;
  }
  return true;
}

void RtfParser::ControlSymbol(char c) {
  if (c == '\'') {
    HexEscape();
    return;
  }
  if (c == '\r' || c == '\n') {  // a backslash ending a line is a paragraph end
    ControlWord({"par"});
    return;
  }
  if (ConsumeFallback() || state_.skip) return;
  switch (c) {
    case '*': state_.skip = true; break;
    case '\\': case '{': case '}': Emit(static_cast<unsigned char>(c)); break;
    case '~': Emit(0x00A0); break;   // non-breaking space
    case '_': Emit(0x2011); break;   // non-breaking hyphen
    default: break;                  // \- optional hyphen, \| \: and unknown symbols
  }
}

void RtfParser::HexEscape() {
  const int high = AtEnd() ? -1 : HexValue(in_[pos_]);
  const int low = pos_ + 1 < in_.size() ? HexValue(in_[pos_ + 1]) : -1;
  if (high < 0 || low < 0) {
    out_.SetError("a \\' escape without two hexadecimal digits was ignored");
    return;
  }
  pos_ += 2;
  if (ConsumeFallback() || state_.skip) return;
  Emit(Cp1252CodePoint(static_cast<unsigned char>(high * 16 + low)));
}

// \uN: N is a signed 16-bit number; the \ucN characters after it are the
// fallback for readers without Unicode and are skipped.
void RtfParser::Unicode(long long value) {
  if (value < 0) value += 65536;
  Emit(value >= 0 && value <= 0xFFFF ? static_cast<char32_t>(value) : 0xFFFD);
  fallbackLeft_ = state_.fallbackChars;
}

void RtfParser::Literal(unsigned char byte) {
  if (ConsumeFallback() || state_.skip) return;
  Emit(byte == '\t' ? U'\t' : Cp1252CodePoint(byte));
}

bool RtfParser::ConsumeFallback() {
  if (fallbackLeft_ == 0) return false;
  --fallbackLeft_;
  return true;
}

void RtfParser::Emit(char32_t cp) {
  if (highSurrogate_ != 0) {
    const char32_t high = highSurrogate_;
    highSurrogate_ = 0;
    if (cp >= 0xDC00 && cp <= 0xDFFF) cp = 0x10000 + ((high - 0xD800) << 10) + (cp - 0xDC00);
    else Emit(0xFFFD);
  }
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    highSurrogate_ = cp;
    return;
  }
  if (cp < 0x20 && cp != U'\t' && cp != U'\n') return;
  for (; pendingCells_ > 0; --pendingCells_) out_.Append("\t", state_.format);
  std::string utf8;
  AppendUtf8(utf8, cp);
  out_.SetAlignment(state_.align);
  out_.Append(utf8, state_.format);
}

void RtfParser::EndParagraph() {
  if (highSurrogate_ != 0) Emit(0xFFFD);
  pendingCells_ = 0;
  // A paragraph takes the alignment of its text; an empty one that of its end.
  if (out_.ParagraphEmpty()) out_.SetAlignment(state_.align);
  out_.EndParagraph();
}

}  // namespace

bool LooksLikeRtf(std::string_view bytes) {
  const size_t start = bytes.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && bytes.substr(start, 5) == "{\\rtf";
}

RichDocument ParseRtf(std::string_view bytes) {
  if (bytes.size() > kMaxRichTextInput || !LooksLikeRtf(bytes)) {
    RichTextBuilder refused;
    refused.SetError(bytes.size() > kMaxRichTextInput ? "RTF larger than the input limit"
                                                      : "not an RTF document");
    return refused.Finish();
  }
  return RtfParser(bytes).Run();
}

}  // namespace velva::installer
