/*
 * Plays the window's part in scripted runs. Window, menu and message calls are recorded in
 * members, and queued events are handed out in order by TakeEvent. The clock is a scripted
 * millisecond count from which Now derives calendar time. Presented frames and rests are counted
 * and passed on to optional sinks.
 */
#include "headless_host.h"

#include <chrono>
#include <ctime>

namespace velva::game {

HeadlessHost::HeadlessHost(int64_t startMs, LocalTime startTime)
    : startMs_(startMs), clockMs_(startMs), startTime_(startTime) {
  // A scripted window always counts as having the keyboard focus.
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
  // With failWindow_ set the call fails and the window stays closed.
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
  // Worked out on each read from the stored pointer and the size given to OpenWindow; before
  // OpenWindow the pointer is never inside.
  now.pointerInside = windowOpen_ && now.pointer.x >= 0 && now.pointer.y >= 0 &&
                      now.pointer.x < width_ && now.pointer.y < height_;
  return now;
}

void HeadlessHost::Present(const uint32_t* pixels, int32_t width, int32_t height) {
  ++presented_;
  if (frameSink_) frameSink_(pixels, width, height);
}

void HeadlessHost::WaitForInput(int32_t maxMs) {
  // Nothing waits here: the rest is counted, its limit kept and the sink told.
  ++rested_;
  lastWaitMs_ = maxMs;
  if (restSink_) restSink_();
}

void HeadlessHost::ShowMessage(const std::string& title, const std::string& text, MessageIcon) {
  messages_.push_back(title + ": " + text);
}

LocalTime HeadlessHost::Now() {
  using namespace std::chrono;
  // The start time plus the scripted clock, normalised on the calendar
  // (weekday included) the same way on every system.
  const sys_days startDay = sys_days{year{startTime_.year} / month{unsigned(startTime_.month)} / 1} +
                            days{startTime_.day - 1};
  // Whole elapsed seconds are added to the start second: 2500 ms after a start at second 58 gives
  // a moment two seconds later, which floor and hh_mm_ss split into the next minute at second 0,
  // with millisecond 500.
  const sys_seconds moment = startDay + hours{startTime_.hour} + minutes{startTime_.minute} +
                             seconds{startTime_.second + (clockMs_ - startMs_) / 1000};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{moment - day};
  LocalTime t;
  t.year = int32_t(date.year()), t.month = int32_t(unsigned(date.month())), t.day = int32_t(unsigned(date.day()));
  t.hour = int32_t(time.hours().count()), t.minute = int32_t(time.minutes().count());
  t.second = int32_t(time.seconds().count());
  // c_encoding numbers Sunday as 0, as LocalTime expects.
  t.weekDay = int32_t(weekday{day}.c_encoding());
  t.millisecond = static_cast<int32_t>((clockMs_ - startMs_) % 1000);
  return t;
}

}  // namespace velva::game
