#include "headless_host.h"

#include <ctime>

namespace velva::game {

HeadlessHost::HeadlessHost(int64_t startMs, LocalTime startTime)
    : startMs_(startMs), clockMs_(startMs), startTime_(startTime) {
  input_.foreground = true;
}

LocalTime HeadlessHost::DefaultStartTime() {
  LocalTime t;
  t.year = 2007, t.month = 4, t.day = 11;
  t.hour = 15, t.minute = 54, t.second = 47;
  t.weekDay = 3;
  return t;
}

bool HeadlessHost::OpenWindow(int32_t width, int32_t height, const std::string& title) {
  if (failWindow_) return false;
  windowOpen_ = true;
  width_ = width, height_ = height;
  title_ = title;
  return true;
}

bool HeadlessHost::SetMenuBar(const MenuBar& bar) {
  if (failMenu_) return false;
  menus_ = bar;
  return true;
}

HostEvent HeadlessHost::TakeEvent() {
  if (events_.empty()) return {};
  const HostEvent event = events_.front();
  events_.pop_front();
  return event;
}

HostInput HeadlessHost::ReadInput() {
  HostInput now = input_;
  now.pointerInside = windowOpen_ && now.pointer.x >= 0 && now.pointer.y >= 0 &&
                      now.pointer.x < width_ && now.pointer.y < height_;
  return now;
}

void HeadlessHost::Present(const uint32_t* pixels, int32_t width, int32_t height) {
  ++presented_;
  if (frameSink_) frameSink_(pixels, width, height);
}

void HeadlessHost::WaitForInput(int32_t maxMs) {
  ++rested_;
  lastWaitMs_ = maxMs;
  if (restSink_) restSink_();
}

void HeadlessHost::ShowMessage(const std::string& title, const std::string& text, MessageIcon) {
  messages_.push_back(title + ": " + text);
}

LocalTime HeadlessHost::Now() {
  std::tm tm{};
  tm.tm_year = startTime_.year - 1900;
  tm.tm_mon = startTime_.month - 1;
  tm.tm_mday = startTime_.day;
  tm.tm_hour = startTime_.hour;
  tm.tm_min = startTime_.minute;
  tm.tm_sec = startTime_.second + static_cast<int>((clockMs_ - startMs_) / 1000);
  timegm(&tm);  // normalises the fields, weekday included
  LocalTime t;
  t.year = tm.tm_year + 1900, t.month = tm.tm_mon + 1, t.day = tm.tm_mday;
  t.hour = tm.tm_hour, t.minute = tm.tm_min, t.second = tm.tm_sec;
  t.weekDay = tm.tm_wday;
  t.millisecond = static_cast<int32_t>((clockMs_ - startMs_) % 1000);
  return t;
}

}  // namespace velva::game
