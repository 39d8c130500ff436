// The restart question at the end of an installation: the system's own
// prompt where there is one, else ours with the restart request behind it.
#include <gtest/gtest.h>

#include "installer/actions/restart.h"
#include "tests/installer/actions/fakes.h"

using namespace velva;
using namespace velva::installer;
using namespace velva::installer::testing;

namespace {

std::optional<bool> NoSystemPrompt(const std::string&) { return std::nullopt; }

TEST(PromptRestart, AsksAndReportsARefusal) {
  FakeRequesters ui;
  int requests = 0;
  auto refusing = [&](std::string& why) {
    ++requests;
    why = "not allowed";
    return false;
  };
  PromptRestart(ui, 9, NoSystemPrompt, refusing);  // answered No
  EXPECT_EQ(requests, 0);
  ASSERT_EQ(ui.asked.size(), 1u);

  ui.yes = true;
  PromptRestart(ui, 9, NoSystemPrompt, refusing);
  EXPECT_EQ(requests, 1);
  ASSERT_EQ(ui.asked.size(), 3u);
  EXPECT_NE(ui.asked[2].find("not allowed"), std::string::npos);

  PromptRestart(ui, 9, NoSystemPrompt, [&](std::string&) { return ++requests > 0; });
  EXPECT_EQ(ui.asked.size(), 4u);  // accepted: nothing more to say
}

// The language file has no words for the restart question: it follows the
// texts' language, so a German wizard never ends with an English question.
TEST(PromptRestart, SpeaksTheTextsLanguage) {
  struct Case { int language; const char* question; const char* refusal; };
  const Case cases[] = {
      {7, "Jetzt neu starten?", "konnte nicht neu gestartet werden: nein"},
      {9, "Restart now?", "could not be restarted: nein"},
      {0, "Restart now?", "could not be restarted: nein"},
  };
  for (const Case& c : cases) {
    FakeRequesters ui;
    ui.yes = true;
    PromptRestart(ui, c.language, NoSystemPrompt, [](std::string& why) { why = "nein"; return false; });
    ASSERT_EQ(ui.asked.size(), 2u) << c.language;
    EXPECT_NE(ui.asked[0].find(c.question), std::string::npos) << c.language << ": " << ui.asked[0];
    EXPECT_NE(ui.asked[1].find(c.refusal), std::string::npos) << c.language << ": " << ui.asked[1];
  }
}

TEST(PromptRestart, TheSystemsOwnPromptAsksAndRestartsByItself) {
  for (bool agreed : {false, true}) {
    FakeRequesters ui;
    ui.yes = true;
    std::string shownReason;
    int requests = 0;
    PromptRestart(
        ui, 7, [&](const std::string& reason) { shownReason = reason; return std::optional<bool>(agreed); },
        [&](std::string&) { return ++requests > 0; });
    EXPECT_TRUE(ui.asked.empty()) << agreed << ": " << ui.asked.front();
    EXPECT_EQ(requests, 0) << "the system restarts by itself";
    EXPECT_EQ(shownReason, "Der Computer muss neu gestartet werden, um die Installation abzuschlie\xC3\x9F" "en.");
  }
}

}  // namespace
