// A GameHost without a display: input is set by the caller (tests, benchmarks,
// the script driver), the clock moves only when advanced, frames are kept in
// memory and message boxes are recorded instead of shown.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "game/shell/game_host.h"

namespace velva::game {

class HeadlessHost : public GameHost {
 public:
  // The clock starts at `startMs`; the local time starts at `startTime` and
  // moves with the clock.
  explicit HeadlessHost(int64_t startMs = 1000000, LocalTime startTime = DefaultStartTime());
  static LocalTime DefaultStartTime();  // Wednesday 11.04.2007 15:54:47

  // Scripted input.
  void MovePointer(int32_t x, int32_t y) { input_.pointer = {x, y}; }
  void SetLeft(bool down) { input_.left = down; }
  void SetRight(bool down) { input_.right = down; }
  void SetEscape(bool down) { input_.escape = down; }
  void SetForeground(bool foreground) { input_.foreground = foreground; }
  void SetVisible(bool visible) { input_.visible = visible; }
  void QueueMenu(int32_t id) { events_.push_back({HostEventKind::Menu, id}); }
  void QueueKey(HostKey key) { events_.push_back({HostEventKind::Key, 0, key}); }
  void QueueClose() { events_.push_back({HostEventKind::Close, 0}); }
  void Advance(int64_t ms) { clockMs_ += ms; }

  // What the shell did.
  const std::string& Title() const { return title_; }
  const MenuBar& Menus() const { return menus_; }
  bool WindowOpen() const { return windowOpen_; }
  int32_t StatusFieldWidth() const { return statusFieldWidth_; }
  int32_t PresentedFrames() const { return presented_; }
  // Frames left out at rest (WaitForInput calls) and the last wait asked for.
  int32_t RestedFrames() const { return rested_; }
  int32_t LastWaitMs() const { return lastWaitMs_; }
  int32_t PointerShownCount() const { return pointerShown_; }
  const std::vector<std::string>& Messages() const { return messages_; }
  size_t PendingEvents() const { return events_.size(); }

  // Called with every presented frame (width x height pixels, 0xAABBGGRR, valid
  // during the call only); empty: frames are only counted.
  using FrameSink = std::function<void(const uint32_t* pixels, int32_t width, int32_t height)>;
  void SetFrameSink(FrameSink sink) { frameSink_ = std::move(sink); }
  // Called for every frame left out at rest (the picture on screen stays).
  void SetRestSink(std::function<void()> sink) { restSink_ = std::move(sink); }

  // Make the next OpenWindow or SetMenuBar fail (start-up failure paths).
  void FailWindow() { failWindow_ = true; }
  void FailMenu() { failMenu_ = true; }

  bool InitKeyboard() override { return true; }
  bool OpenWindow(int32_t width, int32_t height, const std::string& title) override;
  void AddStatusBar(int32_t fieldWidth) override { statusFieldWidth_ = fieldWidth; }
  bool SetMenuBar(const MenuBar& bar) override;
  HostEvent TakeEvent() override;
  HostInput ReadInput() override;
  void ShowPointer() override { ++pointerShown_; }
  void Present(const uint32_t* pixels, int32_t width, int32_t height) override;
  void SetTitle(const std::string& title) override { title_ = title; }
  void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) override;
  // Counts the frame as left out; the clock does not move (only Advance moves it).
  void WaitForInput(int32_t maxMs) override;
  int64_t ClockMs() override { return clockMs_; }
  LocalTime Now() override;

 private:
  HostInput input_;
  std::deque<HostEvent> events_;
  int64_t startMs_;
  int64_t clockMs_;
  LocalTime startTime_;
  std::string title_;
  MenuBar menus_;
  bool windowOpen_ = false;
  bool failWindow_ = false;
  bool failMenu_ = false;
  int32_t width_ = 0, height_ = 0;
  int32_t statusFieldWidth_ = 0;
  int32_t presented_ = 0;
  int32_t pointerShown_ = 0;
  int32_t rested_ = 0;
  int32_t lastWaitMs_ = 0;
  std::vector<std::string> messages_;  // "title: text"
  FrameSink frameSink_;
  std::function<void()> restSink_;
};

}  // namespace velva::game
