// The wizard's installation step on Windows when the user declines the
// elevation prompt: the setup's own host, actions, requesters and message
// box, with the prompt's stand-in answering "No". A program file that cannot
// be written then ends in the copy error, and the machine is left as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "installer/main/system_setup_host.h"
#include "installer/wizard/installation.h"
#include "installer/wizard/wizard_model.h"
#include "platform/os/program_path.h"
#include "platform/os/registry_store.h"
#include "platform/os/user_rights.h"
#include "platform/os/windows/wide_text.h"
#include "platform/ui/message_box.h"
#include "setup_common/elevation.h"
#include "tests/installer/package/package_builder.h"

using namespace velva;
using namespace velva::installer;
using namespace velva::installer::testing;
namespace fs = std::filesystem;

namespace {

constexpr char kGuid[] = "{VELVA-DECLINED-PROMPT}";
constexpr char kEntryKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{VELVA-DECLINED-PROMPT}";

// Every file and folder below root: path -> "D" or "F:" + content.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
    tree[e.path().string()] = e.is_directory() ? "D" : "F:" + ReadFile(e.path());
  return tree;
}

// The texts of a box's static controls: its message (the icon has none).
std::string BoxText(HWND box) {
  std::string text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM out) -> BOOL {
        wchar_t kind[16] = {};
        GetClassNameW(child, kind, 16);
        wchar_t line[512] = {};
        if (lstrcmpiW(kind, L"Static") == 0 && GetWindowTextW(child, line, 512) > 0)
          *reinterpret_cast<std::string*>(out) += os::Utf8(line);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

InstallerTexts Texts() {
  InstallerTexts t;
  for (int i = 1; i <= kInstallerTextCount; ++i) t[i] = DefaultInstallerText(i, "Tool", "1.0");
  return t;
}

class DeclinedPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ui::DisplayAvailable()) GTEST_SKIP() << "no display";
    os::OverrideAdministratorAnswer(false);  // Wine runs every program elevated
    setup::UseElevatedStarter([this](const std::string& program, const std::vector<std::string>& arguments,
                                     intptr_t&) {
      prompts_.push_back(program + " " + (arguments.empty() ? "" : arguments[0]));
      return os::HelperStart::Refused;
    });
    ui::WatchMessageBoxes([this](ui::WindowDriver& box) {
      for (int i = 0; i < 10; ++i) box.ProcessEvents(0.02);
      boxes_.push_back(box.Title() + " | " + BoxText(reinterpret_cast<HWND>(box.NativeWindow())));
      writtenWhenShown_ = fs::exists(written_);
      box.Dismiss();
    });
    fs::create_directories(setup_);
  }
  void TearDown() override {
    ui::WatchMessageBoxes({});
    setup::UseElevatedStarter({});
    setup::EndElevation();
    os::OverrideAdministratorAnswer(std::nullopt);
    os::RegistryDeleteKey(os::RegistryRoot::CurrentUser, kEntryKey);
    os::RegistryDeleteKey(os::RegistryRoot::LocalMachine, kEntryKey);
  }

  // The wizard's run of the setup in setup_ into `folder`, as the setup's
  // host wires it: its requesters, its actions, the Install button's step.
  bool Install(const std::string& folder) {
    SetupSettings s;
    s.titel = "Tool";
    s.version = "1.0";
    s.progExe = "tool.exe";
    s.progLink = "Tool";
    s.guid = kGuid;
    s.installFolder = folder;
    std::ostringstream err;
    std::unique_ptr<SetupHost> host = MakeSystemSetupHost(os::ProgramPath(), err);
    host->UseTexts(texts_);
    model_ = std::make_unique<WizardModel>(s, texts_, false, false);
    model_->Next();
    model_->Next();
    setup::Requesters& ui = host->Requesters(SetupHost::Asking::Wizard);
    std::unique_ptr<InstallActions> actions = host->MakeActions(setup_, s, texts_, true);
    return RunWizardInstallation(*model_, *actions, ui, setup_);
  }

  TempFolder tmp_;
  std::string setup_ = (tmp_ / "setup").string() + "\\";
  InstallerTexts texts_ = Texts();
  std::unique_ptr<WizardModel> model_;
  std::vector<std::string> prompts_;
  std::vector<std::string> boxes_;
  fs::path written_;              // a file the step writes before the refused one
  bool writtenWhenShown_ = false;  // it was there while the error was shown
};

// Two refused writes: the installation folder cannot be made (a file stands
// where its parent must go), or one program file cannot be written (a folder
// stands in its place) after another was already written. Each time the
// prompt is asked once, declined, the copy error is shown once and
// everything the step made is taken back.
TEST_F(DeclinedPrompt, TheCopyErrorIsShownAndNothingIsLeft) {
  struct Case {
    const char* name;
    const char* folder;  // below the temporary folder
    bool blockedProgram;
  };
  for (const Case& c : {Case{"folder cannot be made", "blocked\\Tool\\", false},
                        Case{"program file cannot be written", "existing\\Tool\\", true}}) {
    SCOPED_TRACE(c.name);
    prompts_.clear();
    boxes_.clear();
    WriteFile(setup_ + "setup.pck", Carrier({{"data", kKindFolder, ""},
                                             {"data\\cards.bin", kKindFile, std::string(5000, 'c')},
                                             {"tool.exe", kKindFile, "new program"}}));
    const std::string folder = (tmp_.path() / c.folder).string();
    if (c.blockedProgram) {
      fs::create_directories(folder + "tool.exe");
      WriteFile(folder + "tool.exe\\kept.txt", "not the installer's");
    } else {
      WriteFile(tmp_ / "blocked", "a file where the parent folder must go");
    }
    written_ = folder + "data\\cards.bin";
    const std::map<std::string, std::string> before = Tree(tmp_.path());

    EXPECT_FALSE(Install(folder));
    const WizardModel* model = model_.get();

    ASSERT_EQ(prompts_.size(), 1u) << "asked once, not once per file";
    EXPECT_EQ(prompts_[0], os::ProgramPath() + " " + setup::kElevationHelperOption);
    EXPECT_FALSE(setup::ElevationActive()) << "no helper runs after a declined prompt";
    EXPECT_EQ(boxes_, std::vector<std::string>{texts_[45] + " | " + texts_[46]});
    EXPECT_FALSE(model->Installed());
    EXPECT_EQ(model->Text(control::kStatus), NotCompletedStatus(model->Settings().textLanguage));
    ASSERT_GE(model->Log().size(), 4u);
    EXPECT_NE(model->Log()[3].find("*** " + texts_[46] + " ***"), std::string::npos) << model->Log()[3];

    EXPECT_EQ(writtenWhenShown_, c.blockedProgram) << "the other files were unpacked before the error";
    EXPECT_EQ(Tree(tmp_.path()), before) << "the step took back what it made";
    EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::CurrentUser, kEntryKey));
    EXPECT_FALSE(os::RegistryKeyExists(os::RegistryRoot::LocalMachine, kEntryKey));
  }
}

}  // namespace
