#include "game/prefs/preferences_merge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game/model/definitions.h"

namespace velva::game {

namespace {

constexpr const char* STATISTIC_PREFIX = "statistic:";
constexpr size_t HIGHSCORE_OFFSET = 4 * HIGHSCORE;

using Block = std::array<uint8_t, STATISTIC_BYTES>;

bool IsStatisticKey(const std::string& key) { return key.starts_with(STATISTIC_PREFIX); }

// The stored block zero-padded to its full size, as the game reads it.
Block PaddedBlock(const FastPreferences& store, const std::string& key) {
  Block block{};
  if (const uint8_t* data = store.GetData(key)) {
    std::copy_n(data, std::min(store.GetDataSize(key), block.size()), block.begin());
  }
  return block;
}

int32_t ReadLE32(const uint8_t* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

void WriteLE32(int32_t value, uint8_t* out) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// The store's block with the disk's highscore when that one is higher.
void KeepHigherHighscore(FastPreferences& store, const FastPreferences& onDisk,
                         const std::string& key) {
  const int32_t onDiskScore = StoredHighscore(onDisk, key);
  if (onDiskScore <= StoredHighscore(store, key)) return;
  Block block = PaddedBlock(store, key);
  WriteLE32(onDiskScore, block.data() + HIGHSCORE_OFFSET);
  store.SetData(key, block.data(), block.size());
}

// The disk's value of `key` copied as it is (an entry may have no value).
void Adopt(FastPreferences& store, const FastPreferences& onDisk, const std::string& key) {
  store.SetData(key, onDisk.GetData(key), onDisk.GetDataSize(key));
}

}  // namespace

int32_t StoredHighscore(const FastPreferences& store, const std::string& key) {
  return ReadLE32(PaddedBlock(store, key).data() + HIGHSCORE_OFFSET);
}

void MergeStoredPreferences(FastPreferences& store, FastPreferences& onDisk) {
  std::vector<std::string> keys;
  onDisk.ResetEntry();
  while (const PreferenceEntry* entry = onDisk.NextEntry()) keys.push_back(entry->key);
  // New keys go to the front: adding the disk's last first keeps their order.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    if (!store.Contains(*key)) {
      Adopt(store, onDisk, *key);
    } else if (IsStatisticKey(*key)) {
      KeepHigherHighscore(store, onDisk, *key);
    }
  }
}

}  // namespace velva::game
