// Feeds arbitrary bytes to the preferences reader as if they were the file, and
// checks that whatever it accepts is written back in a form that loads the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/prefs/fast_preferences.h"

using namespace velva::game;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FastPreferences store;
  store.LoadBytes(data, size);
  for (const char* key : {"last_game", "last_time", "statistic:FreeCell"}) {
    const uint8_t* value = store.GetData(key);
    Require((value != nullptr) == (store.GetDataSize(key) > 0));
    store.GetString(key);
  }

  const std::vector<uint8_t> image = store.FileBytes();
  FastPreferences reloaded;
  Require(reloaded.LoadBytes(image.data(), image.size()));
  Require(reloaded.Count() == store.Count());
  store.ResetEntry();
  while (const PreferenceEntry* entry = store.NextEntry()) {
    Require(reloaded.GetDataSize(entry->key) == entry->value.size());
    Require(reloaded.GetString(entry->key) == store.EntryString());
  }
  return 0;
}
