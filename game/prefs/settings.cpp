/*
 * Keeps the game's settings and each game's statistics block in a FastPreferences store, with
 * every number stored as four little-endian bytes. LoadStatistic and SaveStatistic move a block
 * only between state and store, so it reaches the file with the next SaveSettings. That call loads
 * the current file into a second store under the lock and merges it in before writing.
 */
#include "settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "game/prefs/preferences_merge.h"
#include "platform/os/file_lock.h"

namespace velva::game {

namespace {

constexpr const char* LAST_GAME_KEY = "last_game";
constexpr const char* LAST_TIME_KEY = "last_time";
constexpr const char* LOCK_SUFFIX = ".lock";

// Goes through uint32_t so negative values keep their bits: -1 is written as FF FF FF FF.
void PutLE32(int32_t value, uint8_t* out) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetLE32(const uint8_t* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

// The stored value of `key`, copied into `out` and zero-padded to out.size().
template <size_t N>
bool ReadPadded(const FastPreferences& store, const std::string& key, std::array<uint8_t, N>& out) {
  out.fill(0);
  const uint8_t* data = store.GetData(key);
  if (!data) return false;
  // Longer values are cut to N bytes and shorter ones stay zero-padded: a 2-byte "last_time" of 10
  // 27 reads as 10 27 00 00, which is 10000.
  std::copy_n(data, std::min(store.GetDataSize(key), N), out.begin());
  return true;
}

// A missing file reports an error and an empty one has size 0; both give false, so neither is
// loaded.
bool FileHasContent(const std::string& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  return !error && size > 0;
}

}  // namespace

FastPreferences& GamePreferences() {
  // A function-local static, so it is built on the first call.
  static FastPreferences store;
  return store;
}

std::string StatisticKey(const std::string& gameName) { return "statistic:" + gameName; }

void LoadSettings(GameState& state, FastPreferences& store, const std::string& file) {
  if (!FileHasContent(file)) return;
  store.LoadFile(file);  // a partly read file still gives what it could
  state.lastGame = store.GetString(LAST_GAME_KEY);
  std::array<uint8_t, 4> lastTime;
  if (ReadPadded(store, LAST_TIME_KEY, lastTime)) state.lastTime = GetLE32(lastTime.data());
}

bool SaveSettings(GameState& state, FastPreferences& store, const std::string& file) {
  uint8_t lastTime[4];
  PutLE32(state.lastTime, lastTime);
  store.SetString(LAST_GAME_KEY, state.name);
  store.SetData(LAST_TIME_KEY, lastTime, sizeof lastTime);
  // Held from reading the file to replacing it. Without a lock (a folder that
  // takes no lock file) the merge still keeps what the file held a moment ago.
  const os::FileLock lock(file + LOCK_SUFFIX);
  FastPreferences onDisk;
  // A missing or empty file leaves onDisk empty, and the merge then changes nothing.
  if (FileHasContent(file)) onDisk.LoadFile(file);
  MergeStoredPreferences(store, onDisk);
  // Read after the merge, so it is the higher of the store's and the file's highscore.
  const int32_t best = StoredHighscore(store, StatisticKey(state.name));
  state.statistic[HIGHSCORE] = std::max(state.statistic[HIGHSCORE], best);
  // The lock is released only after this write, when `lock` goes out of scope.
  return store.SaveFile(file);
}

void LoadStatistic(GameState& state, FastPreferences& store) {
  std::array<uint8_t, STATISTIC_BYTES> block;
  ReadPadded(store, StatisticKey(state.name), block);
  // A missing block was zero-filled by ReadPadded, so every value reads as 0.
  for (int i = 0; i < STATISTIC_VALUES; ++i) state.statistic[i] = GetLE32(&block[4 * i]);
}

void SaveStatistic(const GameState& state, FastPreferences& store) {
  std::array<uint8_t, STATISTIC_BYTES> block;
  for (int i = 0; i < STATISTIC_VALUES; ++i) PutLE32(state.statistic[i], &block[4 * i]);
  store.SetData(StatisticKey(state.name), block.data(), block.size());
}

}  // namespace velva::game
