#include "shell.h"

#include <cstdio>
#include <thread>

#include "game/animation/moving_cards.h"
#include "game/animation/turning_card.h"
#include "game/cards/card_maker.h"
#include "game/cards/gradient.h"
#include "game/cards/point_sprites.h"
#include "game/cards/super_sprite3d.h"
#include "game/crash/crash_guard.h"
#include "game/gui/gui.h"
#include "game/model/clock.h"
#include "game/model/message.h"
#include "game/model/state_json.h"
#include "game/prefs/preferences_place.h"
#include "game/prefs/settings.h"
#include "game/shell/about_page.h"
#include "game/shell/date_line.h"
#include "game/shell/frame_rest.h"
#include "game/shell/game_registry.h"
#include "game/shell/menu.h"
#include "platform/gfx/gfx.h"

namespace velva::game {

std::vector<GameModule> gameList;
GameModule* currentGame = nullptr;
bool quitRequested = false;
bool cursorShown = false;
GameState gameState;

namespace {

GameHost* host = nullptr;
HostEvent pendingEvent;  // the event taken in this frame, handled after drawing
bool menuBuilt = false;  // menu shortcuts work only with a menu bar
bool idleSaving = false;
FrameRest rest;
std::string drawnDateLine;  // the date line of the last drawn frame
std::string preferencesFile = PREFERENCES_FILE;  // chosen again by InitShell

// A game's message box waits until the table it speaks of is on screen.
struct PendingMessage {
  std::string title, text;
};
std::vector<PendingMessage> pendingMessages;

// How long a frame at rest waits for input: until the date line's next
// second while the window can be seen, else until something happens.
constexpr int32_t HIDDEN_WAIT_MS = 2000;

constexpr gfx::Color TABLE_TOP = gfx::RGB(142, 216, 124);
constexpr gfx::Color TABLE_BOTTOM = gfx::RGB(50, 115, 34);

bool Fail(const std::string& text) {
  std::fprintf(stderr, "velvadeck: %s\n", text.c_str());
  host->ShowMessage("Error", text, MessageIcon::Error);
  return false;
}

void SetTitle() { host->SetTitle(TITLE_PREFIX + gameState.name); }

// Pages and games draw text on the surface between the 3D calls.
void DrawOnScreen() { gfx::StartDrawing(gfx::ScreenOutput()); }

void Call(GameEntry entry) {
  if (!entry) return;
  DrawOnScreen();
  RunGuarded(entry, gameState);
}

// The data folder is made only when the file is about to be written there.
void SavePreferences() {
  if (MakePreferencesFolder(preferencesFile))
    SaveSettings(gameState, GamePreferences(), preferencesFile);
}

void LoadFonts() {
  gfx::LoadFont(1, "Times New Roman", 9);
  gfx::LoadFont(3, "Arial", 10);
  gfx::LoadFont(2, "Arial Black", 12);
  gfx::LoadFont(4, "Impact", 24);
}

void CreateScreenButtons() {
  InitGui(TABLE_TOP);
  SetGuiTransparentColour(0, 0, 0);
  AddScreenButtons();
}

bool StartFirstGame() {
  for (GameModule& game : gameList) {
    if (game.name != START_GAME) continue;
    if (!game.Start) break;
    currentGame = &game;
    Call(game.Start);
    LoadStatistic(gameState, GamePreferences());
    return true;
  }
  return Fail("No Start-Game (FreeCell)!");
}

bool OpenWindowAndSurface() {
  if (!gfx::InitSprite()) return Fail("No Sprite, Man!");
  if (!gfx::InitSprite3D()) return Fail("No Sprite3D, Man!");
  if (!host->InitKeyboard()) return Fail("No Keys, Man!");
  if (!host->OpenWindow(gfx::SCREEN_WIDTH, gfx::SCREEN_HEIGHT, WINDOW_TITLE)) {
    return Fail("No Window, Man!");
  }
  host->AddStatusBar(500);
  if (!gfx::OpenScreen()) return Fail("No Screen, Man!");
  return true;
}

HostInput ReadInput() {
  const HostInput input = host->ReadInput();
  pendingEvent = host->TakeEvent();
  if (input.pointerInside && input.foreground) {
    mouse = input.pointer;
    mouseLeft = input.left ? 1 : 0;
    mouseRight = input.right ? 1 : 0;
    if (!cursorShown) {
      host->ShowPointer();
      cursorShown = true;
    }
  } else {
    cursorShown = false;
  }
  if (input.escape) quitRequested = true;  // acted on after this frame is shown
  return input;
}

void DrawDateLine() {
  const std::string line = FormatDateLine(host->Now());
  drawnDateLine = line;
  DrawOnScreen();
  gfx::DrawingMode(gfx::MODE_TRANSPARENT);
  gfx::DrawingFont(gfx::FontID(2));
  gfx::DrawText(220, 539, line, gfx::RGB(0, 0, 0));
  gfx::DrawText(220, 537, line, gfx::RGB(255, 255, 255));
}

void DrawFrame() {
  DrawOnScreen();
  gfx::ClearScreen(gfx::RGB(0, 128, 0));
  if (gameState.screen == SCREEN_PLAY && currentGame) Call(currentGame->Update);
  if (currentGame) Call(currentGame->Prepare);
  if (gameState.background) gfx::DisplaySprite(gameState.background, 0, 0);
  gfx::Start3D();
  if (currentGame) Call(currentGame->Draw);
  if (gameState.screen == SCREEN_HELP && currentGame) Call(currentGame->Help);
  if (gameState.screen == SCREEN_ABOUT) {
    DrawOnScreen();
    RunGuardedCall([] { AboutPage(gameState); });
  }
  RunGuardedCall(UpdatePointSprites);
  gfx::Stop3D();
  UpdateButtons(gameState);
  DrawDateLine();
  if (currentGame) Call(currentGame->Advance);
  gfx::StopDrawing();
}

void HandleMenu(int32_t id) {
  switch (id) {
    case MENU_NEW:
      if (currentGame) SwitchGame(*currentGame);
      return;
    case MENU_QUIT:
      quitRequested = true;
      return;
    case MENU_ABOUT:
      gameState.screen = SCREEN_ABOUT;
      return;
    case MENU_HELP:
      gameState.screen = SCREEN_HELP;
      return;
  }
  if (id <= 0) return;  // no menu item has id 0 or less
  for (GameModule& game : gameList) {
    if (game.id == id) SwitchGame(game);
  }
}

void HandleKey(HostKey key) {
  if (const int32_t id = menuBuilt ? MenuShortcut(key) : 0) {
    HandleMenu(id);
    return;
  }
  const bool undo = key == HostKey::CtrlZ || key == HostKey::Backspace;
  if (undo && gameState.screen == SCREEN_PLAY && currentGame) Call(currentGame->Undo);
}

void HandleEvent() {
  if (pendingEvent.kind == HostEventKind::Close) quitRequested = true;
  if (pendingEvent.kind == HostEventKind::Menu) HandleMenu(pendingEvent.menuId);
  if (pendingEvent.kind == HostEventKind::Key) HandleKey(pendingEvent.key);
  pendingEvent = {};
}

bool CardsAtRest() { return MovingCards.empty() && QueuedMoves.empty() && TurningCards.empty(); }

// Whether anything on the table would move on without input.
bool NothingMoves() {
  return CardsAtRest() && PointSprites.empty() && ButtonsAtRest() && gameState.clicked == -1 &&
         pendingMessages.empty();
}

// After a presented frame in which every card has landed: the box opens over
// the final table (a win box over the last card still in the air would not).
void ShowPendingMessages() {
  if (pendingMessages.empty() || !CardsAtRest()) return;
  const std::vector<PendingMessage> messages = std::move(pendingMessages);
  pendingMessages.clear();
  for (const PendingMessage& message : messages) {
    host->ShowMessage(message.title, message.text, MessageIcon::Information);
  }
}

FrameInput CurrentFrameInput(const HostInput& input, const std::string& dateLine) {
  return {mouse, mouseLeft, mouseRight, cursorShown, input.visible, dateLine};
}

// Whether this frame can be left out; then the host has waited for input.
bool Rested(const HostInput& input) {
  if (!idleSaving || quitRequested) return false;
  const LocalTime now = host->Now();
  const FrameInput frame = CurrentFrameInput(input, FormatDateLine(now));
  if (!rest.MayLeaveOut(frame, pendingEvent.kind != HostEventKind::None)) return false;
  host->WaitForInput(input.visible ? 1000 - now.millisecond : HIDDEN_WAIT_MS);
  return true;
}

}  // namespace

void RegisterGame(const GameModule& module) { gameList.push_back(module); }

void ProgramStart() {
  GamePreferences().ClearAll();
  currentGame = nullptr;
  quitRequested = false;
  cursorShown = false;
  idleSaving = false;
  rest.Reset();
  pendingMessages.clear();
  gameState = GameState{};
  mouse = {};
  mouseLeft = mouseRight = 0;
  ResetGui();
  ClearMovingCards();
  ClearTurningCards();
  ClearPointSprites();
  gameList = CollectionGames();
}

bool InitShell(GameHost& gameHost) {
  host = &gameHost;
  SetClockSource([h = &gameHost] { return h->ClockMs(); });
  SetGameMessageSink([](const std::string& title, const std::string& text) {
    pendingMessages.push_back({title, text});
  });
  if (!OpenWindowAndSurface()) return false;
  preferencesFile = ChoosePreferencesFile("");  // "": the folder the game is started from
  LoadSettings(gameState, GamePreferences(), preferencesFile);
  SuperSprite3DInit();
  menuBuilt = BuildMenu(*host, gameList);
  LoadFonts();
  CreateAllCards();
  CreateScreenButtons();
  if (!gameState.background) {
    gameState.background = CreateGradientSprite(gfx::SCREEN_WIDTH, gfx::SCREEN_HEIGHT, TABLE_TOP,
                                                TABLE_BOTTOM, GRADIENT_TOP_TO_BOTTOM);
  }
  if (!StartFirstGame()) return false;
  SetTitle();
  return true;
}

void SetIdleSaving(bool on) {
  idleSaving = on;
  rest.Reset();
}

void RunFrame() {
  const HostInput input = ReadInput();
  if (Rested(input)) return;
  DrawFrame();
  // An event is acted on after drawing: what it changed shows in the next frame.
  const bool eventHandled = pendingEvent.kind != HostEventKind::None;
  HandleEvent();
  rest.Drawn(CurrentFrameInput(input, drawnDateLine), NothingMoves() && !eventHandled);
  gfx::FlipScreen();
  host->Present(gfx::FrontPixels(), gfx::SCREEN_WIDTH, gfx::SCREEN_HEIGHT);
  ShowPendingMessages();
  std::this_thread::yield();
}

void RunFrameLoop() {
  while (!quitRequested) RunFrame();
}

void SwitchGame(GameModule& game) {
  if (currentGame) {
    Call(currentGame->Stop);
    SaveStatistic(gameState, GamePreferences());
  }
  currentGame = &game;
  ClearMovingCards();
  ClearPointSprites();
  pendingMessages.clear();  // they spoke of the table just left
  Call(game.Start);
  LoadStatistic(gameState, GamePreferences());
  SavePreferences();
  SetTitle();
}

void ShutdownShell() {
  if (currentGame) Call(currentGame->Stop);
  SaveStatistic(gameState, GamePreferences());
  SavePreferences();
}

std::string StateLine() {
  const int32_t score = currentGame && currentGame->Score ? currentGame->Score(gameState) : 0;
  std::string line = "{\"game\":" + JsonText(gameState.name) +
                     ",\"screen\":" + std::to_string(gameState.screen) +
                     ",\"score\":" + std::to_string(score) +
                     ",\"highscore\":" + std::to_string(gameState.statistic[HIGHSCORE]);
  if (currentGame && currentGame->Describe) {
    line += "," + currentGame->Describe(gameState);
  } else {
    line += ",\"piles\":{}";
  }
  return line + "}";
}

}  // namespace velva::game
