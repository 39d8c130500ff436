// The wizard's requesters on the screen (under X and under Windows), driven
// by real clicks and keys: the start-menu tree (order, nesting, preselection,
// Apply with and without a selection), the file-version window (lines, No
// and Yes, close requests ignored, no close box), the folder chooser (it
// opens at the start folder, OK gives the selection, Cancel nothing), the
// wizard's message boxes, and the delivered texts fitting their controls.
#include <gtest/gtest.h>  // before the system headers, whose macros it would meet

#include "platform/gfx/image.h"  // before windows.h, whose RGB macro would meet gfx::RGB

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "installer/wizard/language_dialog.h"
#include "installer/wizard/requester_windows.h"
#include "platform/os/folder_separator.h"
#include "installer/wizard/wizard_requesters.h"
#include "platform/os/environment.h"
#include "platform/ui/message_box.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_input.h"

using namespace velva::installer;
namespace ui = velva::ui;
namespace vt = velva::testing;
using vt::Key;

namespace {

// A start-menu path written with "/" in this system's form.
std::string Native(std::string path) {
  // Each '/' in the copy is replaced in place and every other character is kept, so where the
  // separator is '/' the path comes back unchanged; where it is '\' "Foo/Sub" becomes "Foo\Sub".
  for (char& c : path)
    if (c == '/') c = velva::os::kFolderSeparator;
  return path;
}

// Handles the window's events for a moment: it is mapped and drawn.
void Settle(ui::WindowDriver& window) {
  // Ten short rounds rather than one long one give the window several chances to map, lay out and
  // redraw before the next step; the wait is fixed and ends on no particular event.
  for (int i = 0; i < 10; ++i) window.ProcessEvents(0.02);
}

#ifdef _WIN32
// The window with its frame as the screen shows it, as <name>.png in the
// folder VELVA_SCREENSHOTS names (a Windows path under Wine).
void Screenshot(const ui::WindowDriver& window, const std::string& name) {
  // Without the variable, or before the window has a native handle, no picture is taken and the
  // test goes on as usual.
  const std::string folder = velva::os::EnvironmentText("VELVA_SCREENSHOTS");
  if (folder.empty() || !window.NativeWindow()) return;
  // GetWindowRect gives the outer rectangle in screen coordinates, frame and title bar included,
  // which is why the copy reads from the screen DC at r.left, r.top.
  RECT r{};
  GetWindowRect(HWND(window.NativeWindow()), &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so bits starts with the top row, and 32 bits per
  // pixel lets each pixel be read as one uint32_t.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The copy comes from the screen, so anything lying over the window at that moment is in the
    // picture too.
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // The old object is put back first, since a bitmap still selected into a DC cannot be deleted.
    SelectObject(memory, old);
    std::vector<velva::gfx::Pixel> pixels;
    for (int i = 0; i < w * h; ++i) {
      // With BI_RGB the low byte is blue, the next green and the third red; the top byte is
      // dropped and alpha set to 255, so 0x00FF8000 gives RGBA(255, 128, 0, 255).
      uint32_t bgr = static_cast<const uint32_t*>(bits)[i];
      pixels.push_back(velva::gfx::RGBA(int(bgr >> 16 & 255), int(bgr >> 8 & 255), int(bgr & 255), 255));
    }
    // The stride is w pixels because the vector is packed row after row with no padding; a
    // backslash joins the parts since the folder is given in Windows form.
    velva::gfx::WritePng(folder + "\\" + name + ".png", pixels.data(), w, h, w, false);
  }
  // Each GDI object obtained above is released whether or not the DIB could be made.
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}
#else
// Pictures are taken of the Win32 windows; under X reading a window's
// pixels needs the toolkit or the X server, which this file leaves alone.
void Screenshot(const ui::WindowDriver&, const std::string&) {}
#endif

// The labels of the window's controls that do not fit their room.
std::vector<std::string> Unfitting(const ui::WindowDriver& window) {
  std::vector<std::string> labels;
  // Controls whose state cannot be read are skipped, not counted, so an empty result means every
  // readable control's label fits.
  for (int id : window.Controls())
    if (std::optional<ui::ControlState> c = window.Control(id); c && !c->labelFits) labels.push_back(c->label);
  return labels;
}

std::vector<std::string> Labels(const ui::WindowDriver& window) {
  std::vector<std::string> labels;
  // Labels come in the order Controls() gives, which the tests compare against fixed button orders
  // such as OK before Cancel.
  for (int id : window.Controls()) labels.push_back(vt::ControlOf(window, id).label);
  return labels;
}

// `action` on the next message box, once it is on the screen.
void OnBox(std::function<void(ui::WindowDriver&)> action) {
  // The watcher must be set before the code that opens the box, because that code waits until the
  // box is closed; the action runs from within the box's own event handling.
  ui::WatchMessageBoxes([action](ui::WindowDriver& box) {
    auto act = action;  // the watcher, and this function with it, ends now
    ui::WatchMessageBoxes({});
    // The box is settled before the action so that clicks and keys reach a drawn window.
    Settle(box);
    act(box);
  });
}

InstallerTexts Texts() {
  InstallerTexts t;
  // Numbers run from 1 to kInstallerTextCount inclusive; each takes the built-in default for
  // Velvadeck 0.15, the set the tests treat as English.
  for (int i = 1; i <= kInstallerTextCount; ++i) t[i] = DefaultInstallerText(i, "Velvadeck", "0.15");
  return t;
}

InstallerTexts GermanTexts() {
  // Read from the delivered packaging file, so the fitting test measures the words that ship
  // rather than words written here.
  return LoadInstallerTexts(VELVA_TEST_DATA_DIR "/../../packaging/deutsch.lng", "Velvadeck", "0.15");
}

// A folder path as the system writes it, without a final separator.
std::string Plain(const std::filesystem::path& folder) {
  // lexically_normal drops "." parts and repeated separators without touching the disk, but
  // "/tmp/a/./b/" still ends in "/"; the loop strips that to "/tmp/a/b" while keeping a lone root.
  std::u8string text = folder.lexically_normal().u8string();
  while (text.size() > 1 && (text.back() == u8'/' || text.back() == u8'\\')) text.pop_back();
  // The UTF-8 bytes are copied unchanged, so names such as Zubehör stay UTF-8 in the std::string.
  return std::string(text.begin(), text.end());
}

class RequesterWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ui::DisplayAvailable()) GTEST_SKIP() << "no display";
  }
  // Each test gets its own fresh set, so a test changing its copy cannot reach another.
  InstallerTexts texts_ = Texts();
};

TEST_F(RequesterWindowsTest, StartMenuTreeNestsSortsPreselectsAndApplies) {
  // Games and games stay separate entries; sorted, Sub follows Foo and Foo Bar comes after Foo's
  // subtree, as the shown rows check.
  std::vector<std::string> paths = {"Games", Native("games/cards"), "games", "Foo Bar", "Foo", Native("Foo/Sub")};
  SortStartMenuFolders(paths);
  // The field ends in Velvadeck, which is no folder, so the preselection stops at Foo/Sub.
  StartMenuWindow window(texts_, StartMenuItems(paths), Native("Foo/Sub/Velvadeck"), 0);
  std::vector<std::string> errors;
  // The message is recorded instead of shown in a box; the second window reuses this recorder.
  window.showError = [&](const std::string& title, const std::string& text) {
    errors.push_back(title + "|" + text);
  };
  std::string picked = window.Run([&](StartMenuWindow& w) {
    Settle(w.Driver());
    EXPECT_EQ(w.Driver().Frame().w, 220);
    EXPECT_EQ(w.Driver().Frame().h, 300);
    EXPECT_EQ(w.Driver().Title(), " Select Directory");
    const std::vector<std::string> shown = {"Foo", "  Sub", "Foo Bar", "Games", "games", "  cards"};
    EXPECT_EQ(w.ShownRows(), shown);
    EXPECT_EQ(w.SelectedPath(), Native("Foo/Sub"));
    // Selecting another row before Apply shows that Apply returns the current selection, not the
    // preselected one.
    w.Select(Native("games/cards"));
    vt::ClickControl(w.Driver(), kStartMenuApply);
  });
  EXPECT_EQ(picked, Native("games/cards"));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(window.Driver().Shown());

  // Nothing preselected, and the tree does not pick a row by itself when it
  // gets the focus: Apply gives the message and keeps the field's text.
  StartMenuWindow none(texts_, StartMenuItems(paths), "Elsewhere", 0);
  none.showError = window.showError;
  std::string kept = none.Run([&](StartMenuWindow& w) {
    Settle(w.Driver());
    EXPECT_TRUE(vt::ControlOf(w.Driver(), kStartMenuTree).focused);
    EXPECT_EQ(w.SelectedPath(), "");
    vt::ClickControl(w.Driver(), kStartMenuApply);
  });
  // Apply without a selection keeps the field's text rather than returning an empty string.
  EXPECT_EQ(kept, "Elsewhere");
  EXPECT_EQ(errors, std::vector<std::string>{" Select Start Menu Folder|No valid start menu folder."});

  StartMenuWindow closed(texts_, StartMenuItems(paths), "Foo", 0);
  bool closeBox = false;
  // A close request ends this window with an empty result, and unlike the language dialog this
  // window does offer a close box.
  EXPECT_EQ(closed.Run([&](StartMenuWindow& w) {
    Settle(w.Driver());
    closeBox = vt::HasCloseBox(w.Driver());
    vt::SendClose(w.Driver());
  }), "");
  EXPECT_TRUE(closeBox);
}

TEST_F(RequesterWindowsTest, StartMenuTreeByKeyboardAndItsErrorBox) {
  std::vector<std::string> paths = {"Games", Native("Games/Cards"), "Tools"};
  StartMenuWindow window(texts_, StartMenuItems(paths), Native("Games/Cards/Velvadeck"), 0);
  std::string picked = window.Run([&](StartMenuWindow& w) {
    Settle(w.Driver());
    EXPECT_TRUE(vt::ControlOf(w.Driver(), kStartMenuTree).focused);
    vt::PressKeys(w.Driver(), {Key::Return});  // Return in the tree is Apply's
  });
  EXPECT_EQ(picked, Native("Games/Cards"));

  StartMenuWindow none(texts_, StartMenuItems(paths), "Elsewhere", 0);
  std::vector<std::string> boxButtons;
  std::string kept = none.Run([&](StartMenuWindow& w) {
    Settle(w.Driver());
    // Armed before the keys, so the error box Apply opens is answered with Return; nothing else
    // would close it.
    OnBox([&](ui::WindowDriver& box) {
      boxButtons = Labels(box);
      vt::PressKeys(box, {Key::Return});
    });
    vt::PressKeys(w.Driver(), {Key::Tab, Key::Space});  // to Apply, and press it
  });
  EXPECT_EQ(kept, "Elsewhere");
  // The error box offers a single OK button.
  EXPECT_EQ(boxButtons, std::vector<std::string>{"OK"});

  StartMenuWindow escaped(texts_, StartMenuItems(paths), "Tools", 0);
  // Escape ends the tree with an empty result, unlike the file-version window and the language
  // dialog, where it does nothing.
  EXPECT_EQ(escaped.Run([&](StartMenuWindow& w) {
    Settle(w.Driver());
    vt::PressKeys(w.Driver(), {Key::Escape});
  }), "");
}

TEST_F(RequesterWindowsTest, FileVersionWindowShowsBothFilesAndWaitsForYesOrNo) {
  vt::TempFolder folder;
  const std::filesystem::path current = folder / "current.dll";
  vt::WriteFile(current, "no version resource here");
  const std::string offered = VELVA_TEST_DATA_DIR "/version/velvadeck_de.exe";
  // The current file has no version resource, so its version line is its date and its other lines
  // get the not-available text 56.
  FileVersionLines a = FileVersionLinesOf(Plain(current), texts_[56]);
  FileVersionLines b = FileVersionLinesOf(offered, texts_[56]);
  EXPECT_EQ(a.description, "--- not available ---");
  EXPECT_EQ(a.language, "--- not available ---");
  // Only the length of a "YYYY-MM-DD  HH:MM" date is compared, since the file's date depends on
  // when the test runs.
  EXPECT_EQ(a.version.size(), std::string("2026-01-01  00:00").size()) << a.version;
  // The offered executable carries a version resource, so its version line contains a dot.
  EXPECT_NE(b.version.find('.'), std::string::npos) << b.version;

  // Another requester stands in for the wizard as the parent.
  StartMenuWindow parent(texts_, StartMenuItems({"Games"}), "Games", 0);
  bool answer = true, parentLocked = false, parentFreed = false, stayed = false;
  parent.Run([&](StartMenuWindow& p) {
    // The parent must have a native window before the child is made with its handle; the later
    // window passes 0 instead.
    ASSERT_TRUE(vt::ProcessUntil(p.Driver(), [&] { return p.Driver().NativeWindow() != 0; }));
    FileVersionWindow window(texts_, "velvadeck_de.exe", a, b, ui::WindowHandle(p.Driver().NativeWindow()));
    answer = window.Run([&](FileVersionWindow& w) {
      Settle(w.Driver());
      EXPECT_EQ(w.Driver().Frame().w, 340);
      EXPECT_EQ(w.Driver().Frame().h, 236);
      EXPECT_EQ(w.Driver().Title(), " Copy File  'velvadeck_de.exe'");
      // One line from each side: the current file's shows the not-available text, the offered
      // file's shows its version.
      EXPECT_EQ(w.LineText(47), "--- not available ---");
      EXPECT_EQ(w.LineText(54), b.version);
      // Read while the child is open: a disabled Apply in the parent shows the child holds it
      // locked.
      parentLocked = !vt::ControlOf(p.Driver(), kStartMenuApply).enabled;
      vt::SendClose(w.Driver());  // ignored
      Settle(w.Driver());
      stayed = w.Driver().Shown();
      vt::ClickControl(w.Driver(), kFileVersionNo);
    });
    // Once the child has answered, the parent takes input again; Close then ends the parent's Run,
    // whose result is not used.
    parentFreed = vt::ControlOf(p.Driver(), kStartMenuApply).enabled;
    p.Close();
  });
  EXPECT_FALSE(answer);
  EXPECT_TRUE(parentLocked);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(parentFreed);
  // Answering No leaves the current file as it was.
  EXPECT_EQ(vt::ReadFile(current), "no version resource here");

  FileVersionWindow again(texts_, "velvadeck_de.exe", a, b, 0);
  EXPECT_TRUE(again.Run([&](FileVersionWindow& w) {
    Settle(w.Driver());
    vt::ClickControl(w.Driver(), kFileVersionYes);
  }));
}

TEST_F(RequesterWindowsTest, FileVersionWindowByKeyboardWithoutCloseBox) {
  FileVersionLines lines{"1.0", "Deutsch", "Spiel"};
  struct Case {
    std::vector<Key> keys;
    bool answer;
  };
  // Yes answers Return at once; Tab moves to No, where Return and Space both answer No.
  const Case cases[] = {{{Key::Return}, true},
                        {{Key::Tab, Key::Return}, false},
                        {{Key::Tab, Key::Space}, false},
                        {{Key::Escape, Key::Return}, true}};  // Escape does nothing
  for (const Case& c : cases) {
    // A new window for each case, since each Run ends its window.
    FileVersionWindow window(texts_, "a.dll", lines, lines, 0);
    bool closeBox = true;
    bool answer = window.Run([&](FileVersionWindow& w) {
      Settle(w.Driver());
      closeBox = vt::HasCloseBox(w.Driver());
      vt::SendClose(w.Driver());  // ignored
      for (Key k : c.keys) vt::PressKeys(w.Driver(), {k});
    });
    std::string keys;
    for (Key k : c.keys) keys += vt::KeyName(k) + " ";
    EXPECT_EQ(answer, c.answer) << keys;
    EXPECT_FALSE(closeBox);
  }
}

TEST_F(RequesterWindowsTest, WizardBoxesAnswerWithTheButtonPressed) {
  InstallerTexts german = texts_;
  // Texts 64, 68 and 69 are the Cancel, Yes and No labels, as the expected button labels below
  // confirm.
  german[64] = "Abbrechen";
  german[68] = "Ja";
  german[69] = "Nein";
  WizardRequesters boxes(german, {});
  using Action = std::function<void(ui::WindowDriver&)>;
  // Buttons are clicked by control id: 0 is the first, OK or Ja, and 1 the second.
  auto click = [](int button) -> Action { return [button](ui::WindowDriver& b) { vt::ClickControl(b, button); }; };
  auto keys = [](std::vector<Key> keys) -> Action {
    return [keys](ui::WindowDriver& b) {
      for (Key k : keys) vt::PressKeys(b, {k});
    };
  };
  struct Case {
    bool okCancel;
    Action act;
    bool answer;
  };
  const Case cases[] = {
      {true, click(0), true},
      {true, click(1), false},
      {true, keys({Key::Return}), false},  // Cancel is preselected
      {true, keys({Key::Escape}), false},
      {true, keys({Key::Tab, Key::Return}), true},
      {false, click(0), true},
      {false, click(1), false},
      {false, keys({Key::Return}), true},
      {false, keys({Key::Tab, Key::Return}), false},
  };
  // Counts the cases for the failure messages.
  int n = 0;
  for (const Case& c : cases) {
    std::vector<std::string> labels;
    // Armed again for each case, since the watcher clears itself after one box.
    OnBox([&](ui::WindowDriver& box) {
      labels = Labels(box);
      c.act(box);
    });
    bool answer = c.okCancel ? boxes.AskOkCancel("Drovanix - Warnung", "Programm beenden!")
                             : boxes.AskYesNo("Dateiendung", "Verknuepfen?");
    EXPECT_EQ(answer, c.answer) << "case " << n;
    const std::vector<std::string> want =
        c.okCancel ? std::vector<std::string>{"OK", "Abbrechen"} : std::vector<std::string>{"Ja", "Nein"};
    EXPECT_EQ(labels, want) << "case " << n;
    ++n;
  }
  std::vector<std::string> labels;
  OnBox([&](ui::WindowDriver& box) {
    labels = Labels(box);
    vt::ClickControl(box, 0);
  });
  // Message gives no answer, so only its single OK button is checked.
  boxes.Message("Fehler", "Kein gueltiger Ordner.", velva::setup::MessageIcon::Error);
  EXPECT_EQ(labels, std::vector<std::string>{"OK"});
}


TEST_F(RequesterWindowsTest, DeliveredGermanAndEnglishLabelsFitTheirControls) {
  const InstallerTexts german = GermanTexts();
  // Stops here when the delivered file was not read as expected, since its label widths would then
  // be meaningless.
  ASSERT_EQ(german[63], "Übernehmen");
  const InstallerTexts& english = texts_;
  for (const InstallerTexts* t : {&german, &english}) {
    const std::string tag = t == &german ? "de" : "en";
    std::vector<std::string> unfitting;
    StartMenuWindow menu(*t, StartMenuItems({"Spiele", Native("Spiele/Karten"), "Zubehör"}),
                         Native("Spiele/Karten"), 0);
    menu.Run([&](StartMenuWindow& w) {
      Settle(w.Driver());
      for (const std::string& label : Unfitting(w.Driver())) unfitting.push_back(label);
      Screenshot(w.Driver(), "requester_startmenu_" + tag);
      // Closed without an answer: the window is only measured and pictured.
      w.Close();
    });
    // Lines as for a file without a version resource: a date and the not-available text twice.
    const FileVersionLines none{"2007-04-11  12:00", (*t)[56], (*t)[56]};
    const FileVersionLines some{"0.15.0.0", "Deutsch (Deutschland)", "Velvadeck Kartenspiele"};
    FileVersionWindow version(*t, "Velvadeck.exe", none, some, 0);
    version.Run([&](FileVersionWindow& w) {
      Settle(w.Driver());
      for (const std::string& label : Unfitting(w.Driver())) unfitting.push_back(label);
      Screenshot(w.Driver(), "requester_fileversion_" + tag);
      w.PressNo();
    });
    EXPECT_EQ(unfitting, std::vector<std::string>{}) << tag;
  }
  // Starts non-empty, so the check fails if the dialog's callback never runs.
  std::vector<std::string> unfitting = {"not shown"};
  ChooseLanguageFile("deutsch.lng#7|english.lng#9|", [&](LanguageDialog& dialog) {
    Settle(dialog.Driver());
    unfitting = Unfitting(dialog.Driver());
    Screenshot(dialog.Driver(), "requester_language");
    dialog.PressOk();
  });
  EXPECT_EQ(unfitting, std::vector<std::string>{});
}

// The chooser opens at the start folder, or at its nearest existing parent:
// OK at once (Return, which the default OK answers) gives that folder; a
// click on Cancel gives nothing.
TEST_F(RequesterWindowsTest, FolderChooserStartsAtTheFolderOkGivesItCancelNothing) {
  vt::TempFolder folder;
  const std::filesystem::path games = folder / "Spiele";
  std::filesystem::create_directories(games);
  struct Case {
    std::filesystem::path start;
    int button;
    std::string want;
  };
  // The second start folder does not exist, so the chooser opens at its nearest existing parent,
  // Spiele.
  const Case cases[] = {{games, kFolderChooserOk, Plain(games)},
                        {games / "Neu" / "Tiefer", kFolderChooserOk, Plain(games)},
                        {games, kFolderChooserCancel, ""}};
  for (const Case& c : cases) {
    bool shown = false;
    WatchFolderChooser([&](ui::WindowDriver& chooser) {
      shown = true;
      Settle(chooser);
      // The picture is taken once, in the Cancel case.
      if (c.button == kFolderChooserCancel) Screenshot(chooser, "requester_folder");
      EXPECT_TRUE(vt::ControlOf(chooser, c.button).visible);
      if (c.button == kFolderChooserOk) vt::PressKeys(chooser, {Key::Return});
      else vt::ClickControl(chooser, c.button);
    });
    std::string picked = ChooseFolder("Bitte wählen Sie ein Verzeichnis", Plain(c.start));
    // Cleared so that no later chooser is driven by this case's callback.
    WatchFolderChooser({});
    EXPECT_TRUE(shown) << Plain(c.start);
    // The answer is normalized the same way as the expected path before they are compared.
    EXPECT_EQ(picked.empty() ? "" : Plain(std::filesystem::path(std::u8string(picked.begin(), picked.end()))),
              c.want)
        << Plain(c.start);
  }
}

#ifndef _WIN32
// The toolkit's own chooser carries the wizard's words; on Windows the
// chooser is the system's and speaks the system's language.
TEST_F(RequesterWindowsTest, FolderChooserSpeaksTheTextsLanguage) {
  vt::TempFolder folder;
  for (int language : {7, 0}) {
    // Language 7 gives the German words and 0 the English ones, as the expected Cancel label
    // shows.
    UseFolderChooserWords(language);
    std::vector<std::string> labels;
    bool cancelFits = false;
    WatchFolderChooser([&](ui::WindowDriver& chooser) {
      Settle(chooser);
      labels = Labels(chooser);
      cancelFits = vt::ControlOf(chooser, kFolderChooserCancel).labelFits;
      vt::ClickControl(chooser, kFolderChooserCancel);
    });
    EXPECT_EQ(ChooseFolder("Bitte wählen Sie ein Verzeichnis", Plain(folder.path())), "");
    WatchFolderChooser({});
    const std::string cancel = language == 7 ? "Abbrechen" : "Cancel";
    EXPECT_NE(std::find(labels.begin(), labels.end(), cancel), labels.end()) << cancel;
    EXPECT_TRUE(cancelFits) << cancel;
    if (language == 7) {
      // In German none of the toolkit's English words may remain.
      for (const char* english : {"Cancel", "Show:", "Favorites", "Preview", "Filename:"})
        EXPECT_EQ(std::find(labels.begin(), labels.end(), english), labels.end()) << english;
    }
  }
}
#endif

}  // namespace
