#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/animation/moving_cards.h"
#include "game/animation/turning_card.h"
#include "game/games/pyramid/pyramid_table.h"
#include "game/cards/point_sprites.h"
#include "game/gui/gui.h"
#include "game/model/message.h"
#include "game/prefs/settings.h"
#include "game/shell/game_registry.h"
#include "game/shell/menu.h"
#include "platform/gfx/screen.h"
#include "platform/os/environment.h"
#include "shell_fixture.h"

using namespace velva::game::testing;
using namespace velva::game;

namespace {

std::unique_ptr<FastPreferences> StoredFile() {
  auto store = NewFastPreferences();
  EXPECT_TRUE(store->LoadFile("velvapyramid.pref"));
  return store;
}

int32_t StoredHighscore(const FastPreferences& store, const std::string& game) {
  const uint8_t* block = store.GetData(StatisticKey(game));
  if (!block) return -1;
  int32_t value;
  std::memcpy(&value, block + 28, 4);
  return value;
}

TEST(CollectionGames, FiveGamesInMenuOrderEachPlayableAndDescribed) {
  const std::vector<GameModule> games = CollectionGames();
  const char* names[] = {"FreeCell", "Pyramid 13", "Pyramid HiLo", "Fast15", "Concentration"};
  ASSERT_EQ(games.size(), std::size(names));
  for (size_t i = 0; i < games.size(); ++i) {
    EXPECT_EQ(games[i].name, names[i]);
    EXPECT_EQ(games[i].id, 0) << names[i] << ": the menu gives the id";
    EXPECT_TRUE(games[i].Start && games[i].Update && games[i].Draw && games[i].Help) << names[i];
    EXPECT_TRUE(games[i].Describe) << names[i];
  }
}

TEST_F(ShellTest, StartsWithFreeCellWithoutAPreferencesFile) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(gameState.name, "FreeCell");
  ASSERT_NE(currentGame, nullptr);
  EXPECT_EQ(currentGame->name, "FreeCell");
  EXPECT_EQ(host_.Title(), "Velvadeck 0.15. : FreeCell");
  EXPECT_EQ(host_.StatusFieldWidth(), 500);
  EXPECT_EQ(gameState.stackCount[0], 7);
  EXPECT_FALSE(PreferencesWritten());  // nothing is saved before a game change or the end

  // The menu: ids in registration order, written into the games.
  const MenuBar& bar = host_.Menus();
  ASSERT_EQ(bar.size(), 3u);
  EXPECT_EQ(bar[0].title, "Spiel");
  EXPECT_EQ(bar[0].items[0].label, "Neu");
  EXPECT_EQ(bar[0].items[1].id, MENU_QUIT);
  EXPECT_EQ(bar[2].title, "Info");
  EXPECT_EQ(bar[2].items[0].label, "Hilfe");
  EXPECT_EQ(bar[2].items[0].id, MENU_HELP);
  EXPECT_EQ(bar[2].items[1].label, "\xc3\x9c" "ber");
  EXPECT_EQ(bar[2].items[1].id, MENU_ABOUT);
  ASSERT_EQ(bar[1].items.size(), gameList.size());
  for (size_t i = 0; i < gameList.size(); ++i) {
    EXPECT_EQ(gameList[i].id, 100 + int32_t(i));
    EXPECT_EQ(bar[1].items[i].label, gameList[i].name);
    EXPECT_EQ(bar[1].items[i].id, gameList[i].id);
  }

  // "OK" and "Cancel" wait above the surface.
  ASSERT_EQ(buttonList.size(), 2u);
  for (const GuiButton& button : buttonList) EXPECT_EQ(button.y + button.height, -10);
}

TEST_F(ShellTest, StartFailuresShowTheirMessageAndSaveNothing) {
  host_.FailWindow();
  EXPECT_FALSE(Start());
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Error: No Window, Man!");
  EXPECT_FALSE(PreferencesWritten());
}

TEST_F(ShellTest, AGameMessageOpensAfterTheFrameIsPresentedAndItsCardsHaveLanded) {
  ASSERT_TRUE(Start());
  CardSlot flying;
  MoveCardNow(&flying, 0, 0, 100, 100, 200, STATE_FREE);
  ShowGameMessage("You Win !!", "Gratulation - Du hast es geschafft !!");
  Frames(1);
  EXPECT_TRUE(host_.Messages().empty()) << "a card is still in the air";
  host_.Advance(250);
  const int32_t presented = host_.PresentedFrames();
  Frames(2);  // the landing frame, then the first one with everything at rest
  EXPECT_EQ(host_.PresentedFrames(), presented + 2);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "You Win !!: Gratulation - Du hast es geschafft !!");
  Frames(2);
  EXPECT_EQ(host_.Messages().size(), 1u) << "shown once";

  // A message not shown yet goes with the game that asked for it.
  MoveCardNow(&flying, 0, 0, 100, 100, 200, STATE_FREE);
  ShowGameMessage("You Win !!", "again");
  Menu(MENU_NEW);
  Frames(2);
  EXPECT_EQ(host_.Messages().size(), 1u);
}

// What the player sees behind the win box: the frame presented last before it.
TEST_F(ShellTest, TheWinBoxStandsOverTheClearedTable) {
  ASSERT_TRUE(Start());
  Menu(Game("Pyramid HiLo").id);
  for (int i = 0; i < 120; ++i) {  // the deal flies in and the bottom row turns up
    host_.Advance(50);
    Frames(1);
  }
  // Only the bottom row's last card is left, and the waste's top card fits it.
  PyramidTable& table = pyramidTable;
  for (int32_t i = 0; i < 27; ++i) table.pyramid[i].place = 4;
  const CardSlot& last = table.pyramid[27];
  ASSERT_EQ(last.state, STATE_FREE);
  table.waste[table.wasteCount - 1].card = last.card / 13 * 13 + (last.card % 13 + 1) % 13;

  struct Shown {
    size_t boxesBefore;
    int32_t cardsLeft, score;
    bool cardsAtRest;
  };
  std::vector<Shown> shown;
  host_.SetFrameSink([&](const uint32_t*, int32_t, int32_t) {
    shown.push_back({host_.Messages().size(), table.cardsLeft, table.score,
                     MovingCards.empty() && QueuedMoves.empty()});
  });
  host_.MovePointer(last.x + 36, last.y + 48);
  host_.SetForeground(true);
  host_.SetLeft(true);
  Frames(1);
  host_.SetLeft(false);
  for (int i = 0; i < 20 && host_.Messages().empty(); ++i) {
    host_.Advance(50);
    Frames(1);
  }
  host_.SetFrameSink({});
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "You Win !!: Gratulation - Du hast es geschafft !!");
  const auto firstAfter = std::find_if(shown.begin(), shown.end(),
                                       [](const Shown& s) { return s.boxesBefore > 0; });
  ASSERT_NE(firstAfter, shown.begin());
  const Shown& behind = *(firstAfter - 1);
  EXPECT_EQ(behind.cardsLeft, 0);
  EXPECT_EQ(behind.score, 40);
  EXPECT_TRUE(behind.cardsAtRest) << "the last card has landed on the waste";
}

TEST_F(ShellTest, WithoutFreeCellThereIsNoStartGame) {
  for (GameModule& game : gameList) {
    if (game.name == "FreeCell") game.Start = nullptr;
  }
  EXPECT_FALSE(Start());
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Error: No Start-Game (FreeCell)!");
  EXPECT_EQ(probe.calls, "");
}

TEST_F(ShellTest, WithoutAMenuBarGamesKeepIdZeroAndTheGameRuns) {
  host_.FailMenu();
  ASSERT_TRUE(Start());
  for (const GameModule& game : gameList) EXPECT_EQ(game.id, 0);
  Menu(0);  // nothing has id 0
  EXPECT_EQ(gameState.name, "FreeCell");
  EXPECT_EQ(probe.calls, "");
}

TEST_F(ShellTest, NewRestartsSavesReloadsAndEmptiesFlightsAndLabels) {
  ASSERT_TRUE(Start());
  Menu(Game("Probe").id);
  gameState.statistic[HIGHSCORE] = 130;
  CardSlot flying;
  MoveCardNow(&flying, 0, 0, 100, 100, 500, STATE_FREE);
  QueueCardMove(&flying, 0, 0, 100, 100, 500, STATE_FREE);
  SpawnPointSprite(10, 10, 30);
  probe.calls.clear();

  Menu(MENU_NEW);
  EXPECT_EQ(probe.calls, "Stop,Start,");
  EXPECT_EQ(gameState.statistic[HIGHSCORE], 130);  // saved, then loaded again
  EXPECT_TRUE(MovingCards.empty());
  EXPECT_TRUE(QueuedMoves.empty());
  EXPECT_TRUE(PointSprites.empty());
  auto file = StoredFile();
  EXPECT_EQ(file->GetString("last_game"), "Probe");
  EXPECT_EQ(StoredHighscore(*file, "Probe"), 130);
  EXPECT_EQ(host_.Title(), "Velvadeck 0.15. : Probe");
}

TEST_F(ShellTest, NewDealsFreeCellAgain) {
  ASSERT_TRUE(Start());
  int32_t before[52];
  std::memcpy(before, gameState.stack, sizeof before);
  Menu(MENU_NEW);
  EXPECT_EQ(gameState.name, "FreeCell");
  EXPECT_EQ(gameState.stackCount[7], 6);
  EXPECT_NE(std::memcmp(before, gameState.stack, sizeof before), 0);
  EXPECT_EQ(StoredFile()->GetString("last_game"), "FreeCell");
}

TEST_F(ShellTest, ASwitchStoresTheLeftGameAndLoadsTheNewOne) {
  ASSERT_TRUE(Start());
  Menu(Game("Probe").id);
  EXPECT_EQ(probe.calls, "Start,");
  auto file = StoredFile();
  EXPECT_EQ(file->GetString("last_game"), "Probe");
  EXPECT_EQ(StoredHighscore(*file, "FreeCell"), 0);
  EXPECT_EQ(StoredHighscore(*file, "Probe"), -1);  // stored only when Probe is left

  gameState.statistic[HIGHSCORE] = 55;
  Menu(Game("FreeCell").id);
  Menu(Game("Probe").id);
  EXPECT_EQ(gameState.statistic[HIGHSCORE], 55);
}

TEST_F(ShellTest, EveryWayOutSavesAfterPresentingTheFrame) {
  struct Way {
    const char* name;
    void (*trigger)(HeadlessHost&);
  };
  const Way ways[] = {
      {"escape", [](HeadlessHost& h) { h.SetEscape(true); }},
      {"Beenden", [](HeadlessHost& h) { h.QueueMenu(MENU_QUIT); }},
      {"close", [](HeadlessHost& h) { h.QueueClose(); }},
  };
  for (const Way& way : ways) {
    std::filesystem::remove("velvapyramid.pref");
    ProgramStart();
    HeadlessHost host;
    ASSERT_TRUE(InitShell(host)) << way.name;
    way.trigger(host);
    RunFrameLoop();
    EXPECT_EQ(host.PresentedFrames(), 1) << way.name;
    EXPECT_FALSE(PreferencesWritten()) << way.name;
    ShutdownShell();
    auto file = StoredFile();
    EXPECT_EQ(file->Count(), 3u) << way.name;
    EXPECT_EQ(file->GetString("last_game"), "FreeCell") << way.name;
    EXPECT_EQ(file->GetDataSize("last_time"), 4u) << way.name;
    EXPECT_EQ(file->GetDataSize(StatisticKey("FreeCell")), 148u) << way.name;
  }
}

// XDG_DATA_HOME set for one test and put back afterwards.
class DataHome {
 public:
  explicit DataHome(const std::string& folder)
      : old_(velva::os::EnvironmentVariable("XDG_DATA_HOME")) {
    velva::os::SetEnvironmentVariable("XDG_DATA_HOME", folder);
  }
  ~DataHome() {
    if (old_) velva::os::SetEnvironmentVariable("XDG_DATA_HOME", *old_);
    else velva::os::UnsetEnvironmentVariable("XDG_DATA_HOME");
  }

 private:
  std::optional<std::string> old_;
};

// Started in a folder that takes no file (here one removed after the start,
// which stops root as well), the game keeps its file in the data folder.
TEST_F(ShellTest, StartFolderWithoutNewFilesKeepsThePreferencesInTheDataFolder) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows keeps a process's current folder from being removed";
#endif
  DataHome dataHome((folder_ / "data").string());
  std::filesystem::create_directories(folder_ / "gone");
  std::filesystem::current_path(folder_ / "gone");
  std::filesystem::remove(folder_ / "gone");

  ASSERT_TRUE(Start());
  SwitchGame(Game("Probe"));
  ShutdownShell();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "data" / "velvadeck" / "velvapyramid.pref"));
  ProgramStart();
  HeadlessHost again;
  ASSERT_TRUE(InitShell(again));
  EXPECT_EQ(gameState.lastGame, "Probe");
}

TEST_F(ShellTest, PointerOutsideOrInTheBackgroundKeepsTheLastInput) {
  ASSERT_TRUE(Start());
  host_.MovePointer(100, 200);
  host_.SetLeft(true);
  Frames(1);
  EXPECT_EQ(mouse.x, 100);
  EXPECT_EQ(mouseLeft, 1);
  EXPECT_EQ(host_.PointerShownCount(), 1);

  host_.MovePointer(900, 200);  // right of the surface
  host_.SetLeft(false);
  Frames(1);
  EXPECT_EQ(mouse.x, 100);
  EXPECT_EQ(mouseLeft, 1);  // released outside: still down for the game

  host_.MovePointer(300, 300);
  host_.SetForeground(false);
  Frames(1);
  EXPECT_EQ(mouse.x, 100);
  EXPECT_EQ(mouseLeft, 1);

  host_.SetForeground(true);
  Frames(1);
  EXPECT_EQ(mouse.x, 300);
  EXPECT_EQ(mouse.y, 300);
  EXPECT_EQ(mouseLeft, 0);
  EXPECT_EQ(host_.PointerShownCount(), 2);  // shown again for the new stay
}

TEST_F(ShellTest, FreeCellIsPlayedThroughTheFrameLoop) {
  ASSERT_TRUE(Start());
  const int32_t top = gameState.stack[5][5];
  host_.MovePointer(60 + 75 * 5 + 30, 120 + 30 * 5 + 40);
  host_.SetLeft(true);
  Frames(1);
  host_.MovePointer(10 + 75 * 2 + 30, 40);
  Frames(1);
  host_.SetLeft(false);
  Frames(1);
  EXPECT_EQ(gameState.freeCell[2], top);
  EXPECT_EQ(gameState.stackCount[5], 5);
  EXPECT_NE(StateLine().find("\"cells\":[{\"card\":-1"), std::string::npos);
}

TEST_F(ShellTest, AFaultInsideAGameIsReportedAndPlayGoesOn) {
  ASSERT_TRUE(Start());
  const int before = CrashErrorCount();
  ArmFault(FaultKind::DivideByZero);
  Frames(1);
  EXPECT_EQ(CrashErrorCount(), before + 1);
  Frames(2);
  EXPECT_EQ(CrashErrorCount(), before + 1);
  EXPECT_EQ(host_.PresentedFrames(), 3);
}

TEST_F(ShellTest, StateLineCarriesTheShellFields) {
  ASSERT_TRUE(Start());
  gameState.statistic[HIGHSCORE] = 9;
  const std::string line = StateLine();
  EXPECT_EQ(line.rfind("{\"game\":\"FreeCell\",\"screen\":0,\"score\":0,\"highscore\":9,"
                       "\"piles\":{\"columns\":[[",
                       0),
            0u)
      << line;
  EXPECT_EQ(line.back(), '}');
  Menu(Game("Probe").id);
  EXPECT_EQ(StateLine(), "{\"game\":\"Probe\",\"screen\":0,\"score\":0,\"highscore\":0,\"piles\":{}}");
}

}  // namespace
