/*
 * Puts up the installer's modal requesters: a tree of start-menu folders, a yes/no question
 * comparing two versions of a file, and the toolkit's folder chooser. Each window class keeps its
 * widgets and result in a private Widgets block and wires its buttons and close callback to member
 * methods that store the result and hide the window. Run disables the parent through ParentLock,
 * shows the window, calls an optional whenShown hook and turns the event loop until the window is
 * hidden. ChooseStartMenuFolder, AskReplaceFile and ChooseFolder build these windows and give ""
 * or false when no display is available. A static observer can inspect the chooser's labelled
 * widgets once it is shown.
 */
#include "installer/wizard/requester_windows.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_ask.H>
#include <FL/Fl_Tree.H>
#include <FL/x.H>

#include <filesystem>
#include <map>
#include <system_error>

#include "installer/wizard/fltk/wizard_fonts.h"
#include "platform/os/folder_separator.h"
#include "platform/os/special_folders.h"
#include "platform/ui/fltk/dialog_button.h"
#include "platform/ui/fltk/label_fit.h"
#include "platform/ui/fltk/window_driver.h"
#include "platform/ui/fltk/window_hints.h"
#include "platform/ui/message_box.h"

namespace velva::installer {

namespace {

// The program's window with the system's handle `handle`; null for none.
Fl_Window* WindowOf(ui::WindowHandle handle) {
  // A zero handle skips the lookup. fl_find only knows windows the toolkit created, so a foreign
  // handle also gives null.
  return handle ? fl_find(::Window(handle)) : nullptr;
}

// Centres over a shown parent, else on the screen. A parent at (100, 50) sized 600x400 puts a
// 220x300 window at (290, 100).
void CentreOn(Fl_Window& window, Fl_Window* parent) {
  if (parent && parent->shown()) {
    window.position(parent->x() + (parent->w() - window.w()) / 2,
                    parent->y() + (parent->h() - window.h()) / 2);
  } else {
    window.position((Fl::w() - window.w()) / 2, (Fl::h() - window.h()) / 2);
  }
}

// The parent is disabled while a requester is open, enabled again afterwards.
class ParentLock {
 public:
  // Not copyable, so exactly one destructor re-activates the parent. Because the destructor does
  // it, the parent is re-activated however Run is left.
  explicit ParentLock(Fl_Window* parent) : parent_(parent) {
    if (parent_) parent_->deactivate();
  }
  ~ParentLock() {
    if (parent_) parent_->activate();
  }
  ParentLock(const ParentLock&) = delete;
  ParentLock& operator=(const ParentLock&) = delete;

 private:
  Fl_Window* parent_;
};

// Fl::wait dispatches the button and close callbacks, and one of them hides the window and ends
// the loop.
void Wait(Fl_Window& window) {
  while (window.shown()) Fl::wait();
}

// A push button in the dialog font, its label fitted to it.
ui::DialogButton* DialogButton(int x, int y, int w, int h, const std::string& text,
                               bool isDefault) {
  // FitLabel runs after the font is set, so it measures the label in the font it is drawn with.
  auto* b = new ui::DialogButton(x, y, w, h);
  b->copy_label(ui::LabelText(text, true).c_str());
  WizardFont f = GetWizardFont(0);
  b->labelfont(f.face);
  b->labelsize(f.size);
  b->SetDefault(isDefault);
  ui::FitLabel(*b);
  return b;
}

// The folder tree leaves Return to the window's default button (Apply).
class FolderTree : public Fl_Tree {
 public:
  FolderTree(int x, int y, int w, int h) : Fl_Tree(x, y, w, h) {}
  // Returning 0 for Return passes the key on to the window, where the default Apply button takes
  // it. Every other event reaches the tree as usual.
  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && ui::IsReturnKey(Fl::event_key())) return 0;
    return Fl_Tree::handle(event);
  }
};

}  // namespace

// --- start-menu folder window ---------------------------------------------

struct StartMenuWindow::Widgets {
  // The window keeps only the pointer given to label(), so title lives here for as long as the
  // window does.
  std::string title, fieldText, errorTitle, errorText;
  Fl_Double_Window window{220, 300};
  Fl_Tree* tree = nullptr;
  ui::DialogButton* apply = nullptr;
  std::vector<StartMenuItem> items;
  // Maps each added item's full path to its tree node. It holds only items whose folder was added
  // before them.
  std::map<std::string, Fl_Tree_Item*> byPath;
  Fl_Window* parent = nullptr;
  std::string result;
  ui::FltkWindowDriver driver{&window};
};

StartMenuWindow::StartMenuWindow(const InstallerTexts& texts, const std::vector<StartMenuItem>& items,
                                 const std::string& fieldText, ui::WindowHandle parentHandle)
    : w_(std::make_unique<Widgets>()) {
  Fl_Window* parent = WindowOf(parentHandle);
  Widgets& w = *w_;
  w.title = " " + texts[39];
  w.errorTitle = " " + texts[36];
  w.errorText = texts[37];
  w.fieldText = fieldText;
  w.items = items;
  w.parent = parent;
  w.window.label(w.title.c_str());
  w.window.begin();
  w.tree = new FolderTree(10, 10, 200, 260);
  w.tree->showroot(0);
  w.tree->selectmode(FL_TREE_SELECT_SINGLE);
  w.tree->sortorder(FL_TREE_SORT_NONE);
  w.apply = DialogButton(75, 276, 70, 20, texts[63], true);
  w.window.end();
  w.driver.Set(kStartMenuTree, w.tree);
  w.driver.Set(kStartMenuApply, w.apply);
  // Items are added in list order, and a child finds its parent only through byPath. A folder must
  // therefore come before its contents: with separator S, "ASB" is dropped unless "A" came
  // earlier.
  for (const StartMenuItem& item : items) {
    size_t slash = item.path.rfind(os::kFolderSeparator);
    Fl_Tree_Item* parentItem = w.tree->root();
    if (slash != std::string::npos) {
      auto found = w.byPath.find(item.path.substr(0, slash));
      if (found == w.byPath.end()) continue;  // its folder was not listed
      parentItem = found->second;
    }
    Fl_Tree_Item* added = w.tree->add(parentItem, item.name.c_str());
    // When add gives null, no entry is made, so the item's own children are dropped as well.
    if (added) w.byPath[item.path] = added;
  }
  // A negative index means no item matches the field text, and nothing is preselected.
  int pre = PreselectedStartMenuItem(items, fieldText);
  if (pre >= 0) Select(items[size_t(pre)].path);
  // The callbacks hold this, so the StartMenuWindow must stay in place while its window can fire
  // them.
  w.apply->callback([](Fl_Widget*, void* d) { static_cast<StartMenuWindow*>(d)->PressApply(); }, this);
  // Closing the window goes through Close, which leaves an empty result.
  w.window.callback([](Fl_Widget*, void* d) { static_cast<StartMenuWindow*>(d)->Close(); }, this);
  w.window.set_modal();
  CentreOn(w.window, parent);
  // showError is a member that a caller may replace before Run. PressApply calls it only when it
  // is set.
  showError = [](const std::string& title, const std::string& text) {
    ui::ShowMessageBox(title, text, ui::BoxIcon::Error);
  };
}

StartMenuWindow::~StartMenuWindow() = default;

// The parent is locked before the window shows, and whenShown runs once the tree has the focus but
// before the loop waits.
std::string StartMenuWindow::Run(const std::function<void(StartMenuWindow&)>& whenShown) {
  ParentLock lock(w_->parent);
  w_->window.show();
  w_->tree->take_focus();
  if (whenShown) whenShown(*this);
  Wait(w_->window);
  return w_->result;
}

// Clears the selection first, so an unknown path leaves nothing selected. Every ancestor is opened
// before show_item scrolls the item into view. The 0 arguments ask that no tree callback be run.
void StartMenuWindow::Select(const std::string& path) {
  w_->tree->deselect_all(nullptr, 0);
  auto it = w_->byPath.find(path);
  if (it == w_->byPath.end()) return;
  for (Fl_Tree_Item* p = it->second->parent(); p; p = p->parent()) p->open();
  w_->tree->select(it->second, 0);
  w_->tree->show_item(it->second);
}

// The node is matched by a linear search of byPath. When nothing is selected, or the node has no
// entry, the result is "".
std::string StartMenuWindow::SelectedPath() const {
  Fl_Tree_Item* chosen = w_->tree->first_selected_item();
  for (const auto& [path, item] : w_->byPath)
    if (item == chosen) return path;
  return "";
}

// An empty selection shows the error and then still closes, giving the field text as the result.
void StartMenuWindow::PressApply() {
  std::string path = SelectedPath();
  if (path.empty()) {
    if (showError) showError(w_->errorTitle, w_->errorText);
    path = w_->fieldText;
  }
  w_->result = path;
  w_->window.hide();
}

void StartMenuWindow::Close() {
  w_->result.clear();
  w_->window.hide();
}

// Indents two spaces per level below the top. A top-level item (depth 1) gets none, and an item at
// depth 3 gets four.
std::vector<std::string> StartMenuWindow::ShownRows() const {
  std::vector<std::string> rows;
  Fl_Tree* tree = w_->tree;
  for (Fl_Tree_Item* item = tree->first(); item; item = tree->next(item)) {
    if (item == tree->root()) continue;
    rows.push_back(std::string(size_t(item->depth() - 1) * 2, ' ') + item->label());
  }
  return rows;
}

ui::WindowDriver& StartMenuWindow::Driver() { return w_->driver; }

std::string ChooseStartMenuFolder(const InstallerTexts& texts, const std::string& fieldText,
                                  ui::WindowHandle parent) {
  if (!ui::DisplayAvailable()) return "";
  std::vector<std::string> paths =
      CollectStartMenuFolders({os::ShellFolderPath(2), os::ShellFolderPath(23)});
  // The constructor drops any item whose folder comes after it, so the order these paths end up in
  // decides which of them appear.
  SortStartMenuFolders(paths);
  StartMenuWindow window(texts, StartMenuItems(paths), fieldText, parent);
  return window.Run();
}

// --- file-version window ---------------------------------------------------

struct FileVersionWindow::Widgets {
  // lines maps the same ids the driver uses to the value boxes, for LineText. answer starts false.
  std::string title;
  Fl_Double_Window window{340, 236};
  std::map<int, Fl_Box*> lines;
  Fl_Window* parent = nullptr;
  Fl_Widget* yes = nullptr;
  bool answer = false;
  ui::FltkWindowDriver driver{&window};
};

namespace {

// Each line is 15 pixels high and clipped to its width, so a long value never overflows into its
// neighbour.
Fl_Box* Line(int x, int y, int w, const std::string& text, bool right) {
  auto* b = new Fl_Box(x, y, w, 15);
  b->copy_label(ui::LabelText(text).c_str());
  b->align((right ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT) | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  WizardFont f = GetWizardFont(0);
  b->labelfont(f.face);
  b->labelsize(f.size);
  return b;
}

// The frame is 320x85 with its caption inside at the top left. FitLabel adjusts it to that
// caption.
Fl_Box* Frame(int x, int y, const std::string& caption) {
  auto* frame = new Fl_Box(x, y, 320, 85);
  frame->box(FL_ENGRAVED_FRAME);
  frame->copy_label(ui::LabelText(caption).c_str());
  frame->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  WizardFont f = GetWizardFont(0);
  frame->labelfont(f.face);
  frame->labelsize(f.size);
  ui::FitLabel(*frame);
  return frame;
}

}  // namespace

FileVersionWindow::FileVersionWindow(const InstallerTexts& texts, const std::string& newFileName,
                                     const FileVersionLines& current,
                                     const FileVersionLines& offered, ui::WindowHandle parentHandle)
    : w_(std::make_unique<Widgets>()) {
  Fl_Window* parent = WindowOf(parentHandle);
  Widgets& w = *w_;
  w.parent = parent;
  // The title shows only the file's name in quotes. For "a.so", the string is a space, the text of
  // entry 49, two spaces and 'a.so'.
  w.title = " " + texts[49] + "  '" + newFileName + "'";
  w.window.label(w.title.c_str());
  w.window.begin();
  w.driver.Set(kFileVersionFrameCurrent, Frame(10, 5, texts[50]));
  // Index 0 is the installed file and 1 the offered one. Their value rows get ids 46 to 48 and 54
  // to 56, and start at y 25 and y 140.
  const FileVersionLines* files[2] = {&current, &offered};
  const int tops[2] = {25, 140}, firstId[2] = {46, 54};
  Fl_Box* captions[2][3] = {};
  for (int f = 0; f < 2; ++f) {
    // The values follow the caption order: entries 53, 54 and 55 of texts caption version,
    // language and description in turn.
    const std::string values[3] = {files[f]->version, files[f]->language, files[f]->description};
    for (int i = 0; i < 3; ++i) {
      // Rows are 20 pixels apart: the installed file's rows sit at y 25, 45 and 65, and the
      // offered file's at 140, 160 and 180.
      captions[f][i] = Line(20, tops[f] + 20 * i, 80, texts[53 + i], true);
      w.lines[firstId[f] + i] = Line(105, tops[f] + 20 * i, 215, values[i], false);
      ui::FitLabel(*w.lines[firstId[f] + i]);
      w.driver.Set(firstId[f] + i, w.lines[firstId[f] + i]);
      w.driver.Set((f == 0 ? kFileVersionCaptionsCurrent : kFileVersionCaptionsOffered) + i,
                   captions[f][i]);
    }
    // The question at y 100 and the second frame at y 120 are created after the first file's rows,
    // between the two groups.
    if (f == 0) {
      Fl_Box* question = Line(10, 100, 320, texts[52], false);
      WizardFont bold = GetWizardFont(2);
      question->labelfont(bold.face);
      question->labelsize(bold.size);
      ui::FitLabel(*question);
      w.driver.Set(kFileVersionQuestion, question);
      w.driver.Set(kFileVersionFrameOffered, Frame(10, 120, texts[51]));
    }
  }
  // All six captions are fitted together, across both frames.
  ui::FitLabelsTogether({captions[0][0], captions[0][1], captions[0][2], captions[1][0],
                         captions[1][1], captions[1][2]});
  // Yes is the default button and No is not.
  auto* yes = DialogButton(100, 210, 60, 20, texts[68], true);
  auto* no = DialogButton(180, 210, 60, 20, texts[69], false);
  w.window.end();
  w.yes = yes;
  w.driver.Set(kFileVersionYes, yes);
  w.driver.Set(kFileVersionNo, no);
  yes->callback([](Fl_Widget*, void* d) { static_cast<FileVersionWindow*>(d)->PressYes(); }, this);
  no->callback([](Fl_Widget*, void* d) { static_cast<FileVersionWindow*>(d)->PressNo(); }, this);
  // Close does nothing, so a close request leaves the window open and only Yes or No ends Run.
  w.window.callback([](Fl_Widget*, void* d) { static_cast<FileVersionWindow*>(d)->Close(); }, this);
  w.window.set_modal();
  CentreOn(w.window, parent);
}

FileVersionWindow::~FileVersionWindow() = default;

// Yes gets the focus before whenShown runs. The result is false unless Yes was pressed.
bool FileVersionWindow::Run(const std::function<void(FileVersionWindow&)>& whenShown) {
  ParentLock lock(w_->parent);
  w_->window.show();
  ui::AskForNoCloseBox(w_->window);
  w_->yes->take_focus();
  if (whenShown) whenShown(*this);
  Wait(w_->window);
  return w_->answer;
}

void FileVersionWindow::PressYes() {
  w_->answer = true;
  w_->window.hide();
}

void FileVersionWindow::PressNo() {
  w_->answer = false;
  w_->window.hide();
}

void FileVersionWindow::Close() {}

// Gives "" for an unknown id or a box without a label.
std::string FileVersionWindow::LineText(int id) const {
  auto it = w_->lines.find(id);
  return it == w_->lines.end() || !it->second->label() ? "" : it->second->label();
}

ui::WindowDriver& FileVersionWindow::Driver() { return w_->driver; }

bool AskReplaceFile(const InstallerTexts& texts, const std::string& newFile,
                    const std::string& currentFile, ui::WindowHandle parent) {
  if (!ui::DisplayAvailable()) return false;
  // Only the name part of the path goes into the title: "/opt/x/lib/a.so" gives "a.so".
  std::string name = std::filesystem::path(newFile).filename().string();
  FileVersionWindow window(texts, name, FileVersionLinesOf(currentFile, texts[56]),
                           FileVersionLinesOf(newFile, texts[56]), parent);
  return window.Run();
}

// --- folder chooser --------------------------------------------------------

namespace {

// Walks nested groups depth first, fitting every widget that is an Fl_Button.
void FitButtonLabels(Fl_Group& group) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* child = group.child(i);
    if (dynamic_cast<Fl_Button*>(child)) ui::FitLabel(*child);
    if (Fl_Group* inner = child->as_group()) FitButtonLabels(*inner);
  }
}

// A function-local static, so it exists before its first use. It stays empty until
// WatchFolderChooser sets it.
std::function<void(ui::WindowDriver&)>& ChooserObserver() {
  static std::function<void(ui::WindowDriver&)> observer;
  return observer;
}

// The chooser's labelled widgets under their test numbers: the return
// button is OK, the one with the cancel word Cancel.
void RegisterChooserWidgets(Fl_Group& group, ui::FltkWindowDriver& driver, int& next) {
  // The first return button becomes OK and the first widget whose label equals fl_cancel becomes
  // Cancel. Every other labelled widget, groups included, takes the next number from
  // kFolderChooserOthers in depth-first order. A later return button therefore falls into that
  // numbering.
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* child = group.child(i);
    const char* label = child->label();
    if (dynamic_cast<Fl_Return_Button*>(child) && !driver.Widget(kFolderChooserOk)) {
      driver.Set(kFolderChooserOk, child);
    } else if (label && fl_cancel && std::string(label) == fl_cancel && !driver.Widget(kFolderChooserCancel)) {
      driver.Set(kFolderChooserCancel, child);
    } else if (label && *label) {
      driver.Set(next++, child);
    }
    if (Fl_Group* inner = child->as_group()) RegisterChooserWidgets(*inner, driver, next);
  }
}

void TellChooserObserver(Fl_Window& shown) {
  auto observer = ChooserObserver();  // the observer may end itself
  if (!observer) return;
  // The driver is local, so it is valid only during the observer call.
  ui::FltkWindowDriver driver(&shown);
  int next = kFolderChooserOthers;
  RegisterChooserWidgets(shown, driver, next);
  observer(driver);
}

}  // namespace

// Passing an empty function stops the observing.
void WatchFolderChooser(std::function<void(ui::WindowDriver&)> observer) {
  ChooserObserver() = std::move(observer);
}

// Sets process-wide static label pointers, so they hold for every later chooser and standard
// message box. RegisterChooserWidgets finds Cancel by comparing with fl_cancel.
void UseFolderChooserWords(int textLanguage) {
  const bool german = textLanguage == 7;
  fl_ok = "OK";
  fl_cancel = german ? "Abbrechen" : "Cancel";
  Fl_File_Chooser::add_favorites_label = german ? "Zu den Favoriten" : "Add to Favorites";
  Fl_File_Chooser::all_files_label = german ? "Alle Dateien (*)" : "All Files (*)";
  Fl_File_Chooser::custom_filter_label = german ? "Eigener Filter" : "Custom Filter";
  Fl_File_Chooser::existing_file_label =
      german ? "Bitte wählen Sie eine vorhandene Datei!" : "Please choose an existing file!";
  Fl_File_Chooser::favorites_label = german ? "Favoriten" : "Favorites";
  Fl_File_Chooser::filename_label = german ? "Name:" : "Filename:";
  Fl_File_Chooser::filesystems_label = german ? "Laufwerke" : "File Systems";
  Fl_File_Chooser::manage_favorites_label = german ? "Favoriten verwalten" : "Manage Favorites";
  Fl_File_Chooser::new_directory_label = german ? "Neues Verzeichnis?" : "New Directory?";
  Fl_File_Chooser::new_directory_tooltip =
      german ? "Ein neues Verzeichnis anlegen." : "Create a new directory.";
  Fl_File_Chooser::preview_label = german ? "Vorschau" : "Preview";
  Fl_File_Chooser::save_label = german ? "Speichern" : "Save";
  Fl_File_Chooser::show_label = german ? "Zeigen:" : "Show:";
  Fl_File_Chooser::hidden_label = german ? "Versteckte Dateien zeigen" : "Show hidden files";
}

std::string ChooseFolder(const std::string& title, const std::string& start) {
  if (!ui::DisplayAvailable()) return "";
  std::filesystem::path folder(start);
  std::error_code ec;
  // Climbs to the nearest existing directory: "/home/u/new/sub" with only "/home/u" present gives
  // "/home/u". The error-code form makes an unreadable path count as not a directory. A missing
  // relative path climbs to "", so the chooser gets null.
  while (!folder.empty() && folder != folder.root_path() && !std::filesystem::is_directory(folder, ec))
    folder = folder.parent_path();
  // The toolkit's own chooser, not the desktop's, which would speak the
  // desktop's language; its buttons fitted to the words they carry.
  std::string directory = folder.string();
  Fl_File_Chooser chooser(directory.empty() ? nullptr : directory.c_str(), "*",
                          Fl_File_Chooser::DIRECTORY, title.c_str());
  chooser.preview(0);
  chooser.show();
  // Taken as the current modal window right after show(), so that this is the chooser's window.
  Fl_Window* shown = Fl::modal();
  if (shown) FitButtonLabels(*shown);
  if (shown) TellChooserObserver(*shown);
  while (chooser.shown()) Fl::wait();
  // "" when the chooser was closed without a choice.
  if (chooser.count() == 0 || !chooser.value()) return "";
  return chooser.value();
}

}  // namespace velva::installer
