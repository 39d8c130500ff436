// The file-version window (window 4) as a Win32 window: the current and the
// offered file side by side, Yes or No; no close box, and close requests are
// ignored.
#include <windows.h>

#include <filesystem>
#include <map>

#include "installer/wizard/requester_windows.h"
#include "installer/wizard/win32/requester_windows_kit.h"
#include "platform/ui/win32/window_driver.h"
#include "platform/ui/win32/window_kit.h"

namespace velva::installer {

namespace {

// The window's control numbers: frames, captions, lines, question, buttons.
constexpr int kFrameIds[2] = {42, 50}, kCaptionIds[2] = {43, 51}, kLineIds[2] = {46, 54};
// The Yes and No numbers are also what the dialog manager reports in WM_COMMAND, so
// FileVersionProc tells the two buttons apart by them.
constexpr int kQuestionId = 49, kYesId = 57, kNoId = 58;

// Declared ahead because the constructor hands this procedure to MakeDialogWindow before its
// definition further down.
LRESULT CALLBACK FileVersionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the window procedure reaches.
struct FileVersionState {
  // Set by the constructor before the window is made; while it is null, the procedure leaves every
  // message to DefDlgProcW.
  FileVersionWindow* self = nullptr;
  HWND window = nullptr, yes = nullptr, owner = nullptr;
  // LineText reads the lines back from here by control number.
  std::map<int, HWND> lines;  // 46..48 and 54..56
  // `done` ends the loop in RunOver; `answer` is what Run returns, and it is set only together
  // with `done`, by PressYes or PressNo.
  bool done = false, answer = false;
  ui::Win32WindowDriver driver;
};

// Every text is one 15-pixel row. SS_NOPREFIX shows an ampersand in a file's description as it is,
// not as a mnemonic underline.
HWND Text(HWND parent, const std::string& text, int x, int y, int w, bool right, int id, HFONT font) {
  return ui::MakeControl(parent, L"STATIC", text, SS_NOPREFIX | (right ? SS_RIGHT : SS_LEFT), x, y, w, 15, id,
                         font);
}

// Made after the lines it frames, so that it lies below them and does not
// paint over them.
HWND Frame(HWND parent, const std::string& caption, int y, int id, HFONT font) {
  // At x 10 and 320 wide, the frame spans 10..330 of the 340-wide window. At 85 high, a frame
  // starting at 5 ends at 90, around rows at 25, 45 and 65.
  return ui::MakeControl(parent, L"BUTTON", caption, BS_GROUPBOX | WS_CLIPSIBLINGS, 10, y, 320, 85, id, font);
}

// The question in "Arial" 8 bold, a point or two smaller where a language's
// question needs the room.
HWND Question(HWND parent, const std::string& text) {
  // Row 100 lies in the gap between the first frame (5..90) and the second (120..205).
  HWND question = Text(parent, text, 10, 100, 320, false, kQuestionId, ui::FontOf("Arial", 8, true));
  // Tries 7 and then 6 points, stopping at the first that fits. When 8 does not fit but 7 does,
  // the loop ends at 7. Text that does not fit even at 6 stays at 6.
  for (int points = 7; points >= 6 && question && !ui::TextFits(question); --points)
    SendMessageW(question, WM_SETFONT, WPARAM(ui::FontOf("Arial", points, true)), FALSE);
  return question;
}

// One file's frame with its three captions and lines; `f` 0 is the current
// file, 1 the offered one.
void FileBlock(FileVersionState& w, const InstallerTexts& texts, const FileVersionLines& file, int f) {
  HFONT font = win32::DialogFont();
  // The frame starts 20 pixels above `top`: 5 for the current file and 120 for the offered one.
  const int top = f == 0 ? 25 : 140;
  const std::string values[3] = {file.version, file.language, file.description};
  // Captions and lines take consecutive driver numbers from these bases, one for each row `i`.
  const int captions = f == 0 ? kFileVersionCaptionsCurrent : kFileVersionCaptionsOffered;
  for (int i = 0; i < 3; ++i) {
    // Right-aligned captions end at x 100, and each value starts at x 105. The value is 215 wide,
    // so it ends at 320, inside the frame's right edge at 330.
    w.driver.Set(captions + i, Text(w.window, texts[53 + i], 20, top + 20 * i, 80, true, kCaptionIds[f] + i, font));
    HWND line = Text(w.window, values[i], 105, top + 20 * i, 215, false, kLineIds[f] + i, font);
    w.lines[kLineIds[f] + i] = line;
    w.driver.Set(kLineIds[f] + i, line);
  }
  w.driver.Set(f == 0 ? kFileVersionFrameCurrent : kFileVersionFrameOffered,
               Frame(w.window, texts[50 + f], top - 20, kFrameIds[f], font));
}

void MakeControls(FileVersionState& w, const InstallerTexts& texts, const FileVersionLines& current,
                  const FileVersionLines& offered) {
  // Current block, question, then offered block: made in this order, the question lands between
  // the two frames.
  FileBlock(w, texts, current, 0);
  w.driver.Set(kFileVersionQuestion, Question(w.window, texts[52]));
  FileBlock(w, texts, offered, 1);
  HFONT font = win32::DialogFont();
  // Two 60-wide buttons at 100..160 and 180..240, centred together on x 170 of the 340-wide
  // window. At row 210 they end at 230, inside the 236-pixel height.
  w.yes = ui::MakeControl(w.window, L"BUTTON", texts[68], WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 210, 60, 20, kYesId,
                          font);
  HWND no = ui::MakeControl(w.window, L"BUTTON", texts[69], WS_TABSTOP | BS_PUSHBUTTON, 180, 210, 60, 20, kNoId,
                            font);
  // Return then makes the dialog manager send a click of Yes, which the procedure turns into
  // PressYes.
  SendMessageW(w.window, DM_SETDEFID, kYesId, 0);
  w.driver.Set(kFileVersionYes, w.yes);
  w.driver.Set(kFileVersionNo, no);
}

}  // namespace

// Widgets adds nothing, so the pointer given to the window, cast to FileVersionState, is what
// FileVersionProc casts back.
struct FileVersionWindow::Widgets : FileVersionState {};

FileVersionWindow::FileVersionWindow(const InstallerTexts& texts, const std::string& newFileName,
                                     const FileVersionLines& current, const FileVersionLines& offered,
                                     ui::WindowHandle parent)
    : w_(std::make_unique<Widgets>()) {
  Widgets& w = *w_;
  w.self = this;
  w.owner = win32::OwnerOf(parent);
  // The title carries only the offered file's name, which AskReplaceFile has already cut to its
  // last component.
  const std::string title = " " + texts[49] + "  '" + newFileName + "'";
  w.window = win32::MakeDialogWindow(L"VelvaFileVersion", FileVersionProc, title, false, 340, 236, w.owner,
                                     static_cast<FileVersionState*>(&w));
  w.driver.SetWindow(w.window);
  // Without a window there are no controls, and Run answers false at once.
  if (w.window) MakeControls(w, texts, current, offered);
}

FileVersionWindow::~FileVersionWindow() {
  if (w_->window) DestroyWindow(w_->window);
}

bool FileVersionWindow::Run(const std::function<void(FileVersionWindow&)>& whenShown) {
  Widgets& w = *w_;
  // With no window the answer is No.
  if (!w.window) return false;
  // Reset so that a second Run waits again.
  w.done = false;
  // RunOver focuses Yes, then calls `whenShown` once, so an observer can press a button through
  // PressYes or PressNo without any message being sent.
  win32::RunOver(w.window, w.owner, w.yes, w.done, [&] {
    if (whenShown) whenShown(*this);
  });
  return w.answer;
}

void FileVersionWindow::PressYes() {
  w_->answer = true;
  w_->done = true;
}

void FileVersionWindow::PressNo() {
  w_->answer = false;
  w_->done = true;
}

// Deliberately empty: WM_CLOSE comes here and the window stays open, so only Yes or No end it.
void FileVersionWindow::Close() {}

std::string FileVersionWindow::LineText(int id) const {
  auto it = w_->lines.find(id);
  // An unknown control number gives an empty string.
  return it == w_->lines.end() ? "" : ui::TextOf(it->second);
}

ui::WindowDriver& FileVersionWindow::Driver() { return w_->driver; }

namespace {

LRESULT CALLBACK FileVersionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Until SelfOf yields a state with `self` set, the default dialog handling covers every message.
  auto* state = static_cast<FileVersionState*>(ui::SelfOf(window, message, lParam));
  if (!state || !state->self) return DefDlgProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:  // Escape (IDCANCEL) answers nothing: only Yes and No end the window
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kYesId) state->self->PressYes();
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kNoId) state->self->PressNo();
      // Every WM_COMMAND is eaten, including IDOK and IDCANCEL, so no other command closes the
      // window.
      return 0;
    case WM_CLOSE:
      state->self->Close();
      return 0;
  }
  return DefDlgProcW(window, message, wParam, lParam);
}

}  // namespace

bool AskReplaceFile(const InstallerTexts& texts, const std::string& newFile, const std::string& currentFile,
                    ui::WindowHandle parent) {
  // With no display there is nobody to ask, and the answer is No.
  if (!ui::DisplayAvailable()) return false;
  // The bytes are taken as UTF-8 so the name survives non-ASCII folders. For example,
  // "C:\apps\tool.dll" becomes "tool.dll".
  std::u8string name = std::filesystem::path(std::u8string(newFile.begin(), newFile.end())).filename().u8string();
  FileVersionWindow window(texts, std::string(name.begin(), name.end()), FileVersionLinesOf(currentFile, texts[56]),
                           FileVersionLinesOf(newFile, texts[56]), parent);
  // No observer is passed, so the window just waits for Yes or No.
  return window.Run();
}

}  // namespace velva::installer
