#include "platform/os/file_time.h"

namespace velva::os {

namespace {

constexpr int64_t kUnixEpochSeconds = int64_t(kTicksAtUnixEpoch / kTicksPerSecond);
constexpr uint64_t kNanosecondsPerTick = 100;

}  // namespace

FileTime FileTimeFromTicks(uint64_t ticks) {
  // Unsigned division first: the whole range fits in int64 seconds afterwards.
  FileTime time;
  time.seconds = int64_t(ticks / kTicksPerSecond) - kUnixEpochSeconds;
  time.nanoseconds = uint32_t(ticks % kTicksPerSecond * kNanosecondsPerTick);
  return time;
}

uint64_t TicksFromFileTime(const FileTime& time) {
  if (time.seconds < -kUnixEpochSeconds) return 0;
  uint64_t seconds = uint64_t(time.seconds + kUnixEpochSeconds);  // no overflow: seconds ≥ -epoch
  uint64_t subTicks = (time.nanoseconds % 1000000000u) / kNanosecondsPerTick;
  if (seconds > (UINT64_MAX - subTicks) / kTicksPerSecond) return UINT64_MAX;
  return seconds * kTicksPerSecond + subTicks;
}

}  // namespace velva::os
