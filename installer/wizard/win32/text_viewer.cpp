/*
 * Puts a RichDocument into a RichEdit control loaded from msftedit.dll. ShowDocument streams in
 * plain UTF-16 text, in one fixed format, when the document is one left-aligned paragraph in
 * default runs; otherwise it streams in RTF written by DocumentAsRtf. MakeTextViewer subclasses
 * the control so that navigation keys scroll it and it asks the dialog manager only for arrow
 * keys. SightOf reads the scroll position back from character positions and the horizontal scroll
 * bar.
 */
#include "installer/wizard/win32/text_viewer.h"

#include <richedit.h>

#include <algorithm>
#include <cmath>

#include "platform/os/windows/system_library.h"
#include "platform/os/windows/wide_text.h"
#include "platform/ui/win32/window_kit.h"

namespace velva::installer {

namespace {

// One family serves both the RTF font table and the plain format, so both paths look alike.
constexpr const char* kFamily = "Arial";

// The viewers draw a run's points as pixels (as on every system), so the
// control is given points * 3/4 in RTF's half points.
int HalfPoints(double points) { return std::max(1, int(std::lround(points * 1.5))); }

// Printable ASCII as it is, everything else as UTF-16 units in Unicode
// escapes (with "?" for readers that know none).
void AppendRtfText(std::string& out, const std::string& text) {
  for (wchar_t unit : os::Wide(text)) {
    // \line breaks the line inside the paragraph. Other control characters, "\r" among them,
    // become spaces, so only paragraphs make paragraph breaks.
    if (unit == L'\n') out += "\\line ";
    else if (unit == L'\t') out += "\\tab ";
    else if (unit == L'\\' || unit == L'{' || unit == L'}') out += '\\', out += char(unit);
    else if (unit >= 0x20 && unit < 0x7F) out += char(unit);
    else if (unit < 0x20) out += ' ';
    else out += "\\u" + std::to_string(int(int16_t(uint16_t(unit)))) + "?";
  }
}

// Anything other than centre or right is left aligned.
const char* AlignWord(TextAlign align) {
  return align == TextAlign::kCentre ? "\\qc" : align == TextAlign::kRight ? "\\qr" : "\\ql";
}

// A document the plain reader could have made: one paragraph, left aligned,
// in the default formatting. It goes to the control as text.
bool IsPlain(const RichDocument& doc) {
  // A document with no paragraphs counts as plain and shows as empty text.
  if (doc.paragraphs.size() > 1) return false;
  for (const TextParagraph& p : doc.paragraphs) {
    if (p.align != TextAlign::kLeft) return false;
    for (const TextRun& r : p.runs)
      if (r.bold || r.italic || r.underline || r.points != kDefaultTextPoints) return false;
  }
  return true;
}

std::wstring PlainText(const RichDocument& doc) {
  std::wstring text;
  for (const TextParagraph& p : doc.paragraphs)
    for (const TextRun& r : p.runs) text += os::Wide(r.text);
  // RichEdit ends its paragraphs with a carriage return, so each "\n" becomes "\r".
  std::replace(text.begin(), text.end(), L'\n', L'\r');
  return text;
}

// `done` counts the bytes already handed to the control.
struct Source {
  const char* bytes;
  size_t size, done = 0;
};

DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* source = reinterpret_cast<Source*>(cookie);
  // A negative request counts as 0. With 10000 bytes and 4096 asked for each time, the calls give
  // 4096, 4096, 1808 and then 0, and the 0 ends the stream.
  const size_t n = std::min(source->size - source->done, size_t(std::max<LONG>(wanted, 0)));
  std::copy_n(source->bytes + source->done, n, buffer);
  source->done += n;
  *given = LONG(n);
  // Returning 0 tells the control the read succeeded; an empty read is what ends the stream.
  return 0;
}

bool Stream(HWND viewer, const void* bytes, size_t size, WPARAM format) {
  Source source{static_cast<const char*>(bytes), size};
  EDITSTREAM stream{DWORD_PTR(&source), 0, ReadSource};
  SendMessageW(viewer, WM_SETREDRAW, FALSE, 0);  // drawn once, when the whole text is in
  SendMessageW(viewer, EM_STREAMIN, format, LPARAM(&stream));
  SendMessageW(viewer, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(viewer, nullptr, TRUE);
  // The control reports any failure while streaming in `dwError`.
  return stream.dwError == 0;
}

void SetPlainFormat(HWND viewer) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  // The mask includes bold, italic and underline while the effects stay zero, so any emphasis is
  // cleared.
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_CHARSET;
  // A size in half points times ten is twips. For example, 12 points gives 18 half points, which
  // is 180 twips.
  format.yHeight = HalfPoints(kDefaultTextPoints) * 10;  // twips
  format.bCharSet = DEFAULT_CHARSET;
  wcscpy_s(format.szFaceName, LF_FACESIZE, os::Wide(kFamily).c_str());
  SendMessageW(viewer, EM_SETCHARFORMAT, SCF_ALL, LPARAM(&format));
}

// Navigation keys scroll the text (the caret of a read-only text would
// only stop at line ends); the dialog keys belong to the window.
LRESULT CALLBACK ViewerKeys(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam) {
  auto original = reinterpret_cast<WNDPROC>(GetPropW(viewer, L"VelvaViewerProc"));
  // Only arrows are claimed, so Tab, Return and Escape still go to the dialog manager.
  if (message == WM_GETDLGCODE) return DLGC_WANTARROWS;
  if (message == WM_KEYDOWN) {
    int scroll = wParam == VK_END ? SB_BOTTOM : wParam == VK_HOME ? SB_TOP : wParam == VK_UP ? SB_LINEUP
               : wParam == VK_DOWN ? SB_LINEDOWN : wParam == VK_PRIOR ? SB_PAGEUP : wParam == VK_NEXT ? SB_PAGEDOWN : -1;
    if (scroll >= 0) {
      // Sent to the original procedure, which scrolls without moving the caret.
      CallWindowProcW(original, viewer, WM_VSCROLL, WPARAM(scroll), 0);
      return 0;
    }
  }
  // WM_NCDESTROY is the last message, so the property is dropped here and the original procedure
  // still handles it below.
  if (message == WM_NCDESTROY) RemovePropW(viewer, L"VelvaViewerProc");
  return CallWindowProcW(original, viewer, message, wParam, lParam);
}

}  // namespace

std::string DocumentAsRtf(const RichDocument& doc) {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss ";
  rtf += kFamily;
  rtf += ";}}\n";
  for (const TextParagraph& p : doc.paragraphs) {
    // \pard resets paragraph formatting, so one paragraph's alignment does not carry into the
    // next.
    rtf += "\\pard";
    rtf += AlignWord(p.align);
    for (const TextRun& r : p.runs) {
      rtf += "{\\f0\\fs" + std::to_string(HalfPoints(r.points));
      rtf += r.bold ? "\\b" : "";
      rtf += r.italic ? "\\i" : "";
      rtf += r.underline ? "\\ul" : "";
      // The space ends the last control word, so the text that follows is not read as part of it.
      rtf += ' ';
      AppendRtfText(rtf, r.text);
      rtf += '}';
    }
    rtf += "\\par\n";
  }
  return rtf + "}";
}

HWND MakeTextViewer(HWND parent, int x, int y, int w, int h, int id) {
  // Loaded once and kept for the process, since the control's class comes from this library.
  static HMODULE library = os::SystemLibrary(L"msftedit.dll");
  if (!library) return nullptr;
  HWND viewer = ui::MakeControl(parent, MSFTEDIT_CLASS, "",
                                WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                x, y, w, h, id, nullptr, WS_EX_CLIENTEDGE);
  if (!viewer) return nullptr;
  // Raises the control's default text limit, so long licences are not cut off.
  SendMessageW(viewer, EM_EXLIMITTEXT, 0, LPARAM(0x7FFFFFFF));
  SendMessageW(viewer, EM_SETTARGETDEVICE, 0, 0);  // lines wrap at the viewer's width
  SendMessageW(viewer, EM_SETBKGNDCOLOR, 0, LPARAM(RGB(255, 255, 255)));
  // The original procedure is stored before the swap, so ViewerKeys finds it on its very first
  // message.
  SetPropW(viewer, L"VelvaViewerProc", reinterpret_cast<HANDLE>(GetWindowLongPtrW(viewer, GWLP_WNDPROC)));
  SetWindowLongPtrW(viewer, GWLP_WNDPROC, LONG_PTR(ViewerKeys));
  return viewer;
}

bool ShowDocument(HWND viewer, const RichDocument& doc) {
  if (!viewer) return false;
  bool shown;
  if (IsPlain(doc)) {
    // Set before the stream so the text arrives in this format, and again afterwards so that all
    // of the new text carries it.
    SetPlainFormat(viewer);
    const std::wstring text = PlainText(doc);
    shown = Stream(viewer, text.data(), text.size() * sizeof(wchar_t), SF_TEXT | SF_UNICODE);
    SetPlainFormat(viewer);
  } else {
    const std::string rtf = DocumentAsRtf(doc);
    shown = Stream(viewer, rtf.data(), rtf.size(), SF_RTF);
  }
  SendMessageW(viewer, EM_SETSEL, 0, 0);
  SendMessageW(viewer, WM_VSCROLL, SB_TOP, 0);
  return shown;
}

ViewerSight SightOf(HWND viewer) {
  ViewerSight sight;
  if (!viewer) return sight;
  RECT inside{};
  GetClientRect(viewer, &inside);
  POINTL first{}, last{};
  const LRESULT length = SendMessageW(viewer, WM_GETTEXTLENGTH, 0, 0);
  SendMessageW(viewer, EM_POSFROMCHAR, WPARAM(&first), 0);
  SendMessageW(viewer, EM_POSFROMCHAR, WPARAM(&last), LPARAM(std::max<LRESULT>(length - 1, 0)));
  // The first character's top goes negative as the text scrolls up: -120 gives 120 pixels scrolled
  // down.
  sight.scrolledDown = std::max<int64_t>(0, -int64_t(first.y));
  // The end counts as shown when the last character's top lies inside the client area. An empty
  // text measures character 0.
  sight.endShown = last.y >= 0 && last.y < inside.bottom;
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof bar;
  // Sideways scrolling is reported only when the horizontal bar exists and is neither invisible
  // nor disabled.
  sight.scrollsSideways = GetScrollBarInfo(viewer, OBJID_HSCROLL, &bar) &&
                          !(bar.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE));
  return sight;
}

}  // namespace velva::installer
