// The store in memory: order, replacement, refusals, iteration.
#include "game/prefs/fast_preferences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace velva::game;

namespace {

// Collects the keys in iteration order; ResetEntry comes first so the walk starts at the front
// instead of wherever an earlier NextEntry left the cursor, and the loop ends at the first null
// from NextEntry.
std::vector<std::string> Keys(FastPreferences& store) {
  std::vector<std::string> keys;
  store.ResetEntry();
  while (store.NextEntry()) keys.push_back(store.EntryKey());
  return keys;
}

// Inserting b, a, then c yields c, a, b: each new key goes in front of the keys already there,
// while replacing the value of b leaves it at the back.
TEST(FastPreferences, NewKeysGoToTheFrontAndExistingKeysKeepTheirPlace) {
  auto store = NewFastPreferences();
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->SetString("b", "1"));
  EXPECT_TRUE(store->SetString("a", "2"));
  EXPECT_TRUE(store->SetString("c", "3"));
  EXPECT_EQ(Keys(*store), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_TRUE(store->SetString("b", "longer value"));
  EXPECT_EQ(Keys(*store), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(store->GetString("b"), "longer value");
  // "longer value" has 12 characters; the expected size of 13 also counts the zero byte that ends
  // the stored text.
  EXPECT_EQ(store->GetDataSize("b"), 13u);
}

TEST(FastPreferences, ValuesAreCopiedRawBytes) {
  FastPreferences store;
  uint8_t data[5] = {1, 0, 2, 0, 255};
  ASSERT_TRUE(store.SetData("blob", data, sizeof data));
  // Changing the caller's buffer after SetData must not show in the stored bytes.
  data[0] = 9;  // the store holds its own copy
  const uint8_t* stored = store.GetData("blob");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::memcmp(stored, "\x01\x00\x02\x00\xff", 5), 0);
  EXPECT_EQ(store.GetDataSize("blob"), 5u);
  // GetString stops at the first zero, so of the bytes 1, 0, 2, 0, 255 only the byte 1 comes back.
  EXPECT_EQ(store.GetString("blob"), "\x01");  // text ends at the first zero byte
}

TEST(FastPreferences, SizeZeroStoresTheKeyWithoutValue) {
  FastPreferences store;
  // A size of zero, or a null source with a nonzero size, stores the key with no value, and the
  // key still counts toward Count.
  ASSERT_TRUE(store.SetData("empty", "ignored", 0));
  ASSERT_TRUE(store.SetData("null", nullptr, 4));
  for (const char* key : {"empty", "null"}) {
    EXPECT_EQ(store.GetData(key), nullptr) << key;
    EXPECT_EQ(store.GetString(key), "") << key;
    EXPECT_EQ(store.GetDataSize(key), 0u) << key;
  }
  EXPECT_EQ(store.Count(), 2u);
  ASSERT_TRUE(store.SetString("empty", "now"));
  EXPECT_EQ(store.GetString("empty"), "now");
  // Setting size zero again drops the earlier "now", so the key is back to having no data.
  ASSERT_TRUE(store.SetData("empty", nullptr, 0));
  EXPECT_EQ(store.GetData("empty"), nullptr);
}

TEST(FastPreferences, EmptyKeyIsRefusedEverywhere) {
  FastPreferences store;
  store.SetString("x", "y");
  EXPECT_FALSE(store.SetData("", "v", 1));
  EXPECT_FALSE(store.SetString("", "v"));
  // This 4-byte key starts with a zero byte, so the key text before that zero is empty and is
  // refused like "".
  EXPECT_FALSE(store.SetString(std::string("\0abc", 4), "v"));  // text before the zero is empty
  EXPECT_EQ(store.GetData(""), nullptr);
  EXPECT_EQ(store.GetString(""), "");
  EXPECT_FALSE(store.RemoveKey(""));
  // Only "x" was added; none of the refused empty-key calls added anything.
  EXPECT_EQ(store.Count(), 1u);
}

TEST(FastPreferences, KeysAreCaseSensitiveAndEndAtTheirZeroByte) {
  FastPreferences store;
  store.SetString("Key", "upper");
  store.SetString("key", "lower");
  EXPECT_EQ(store.GetString("Key"), "upper");
  EXPECT_EQ(store.GetString("key"), "lower");
  // The 8-byte key "key\0tail" matches "key", so it replaces that value instead of adding a key,
  // and Count stays at 2.
  store.SetString(std::string("key\0tail", 8), "replaced");
  EXPECT_EQ(store.GetString("key"), "replaced");
  EXPECT_EQ(store.Count(), 2u);
}

TEST(FastPreferences, RemoveKeyTakesOutOnlyThatEntry) {
  FastPreferences store;
  EXPECT_FALSE(store.RemoveKey("a"));  // empty store
  store.SetString("a", "1");
  store.SetString("b", "2");
  store.SetString("c", "3");
  // After a, b, c the order is c, b, a, so removal is checked at both the front and the end.
  EXPECT_TRUE(store.RemoveKey("c"));  // the front entry
  EXPECT_TRUE(store.RemoveKey("a"));  // the last entry
  EXPECT_FALSE(store.RemoveKey("a"));
  EXPECT_EQ(Keys(store), std::vector<std::string>{"b"});
  store.SetString("a", "again");  // comes back at the front
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"a", "b"}));
}

TEST(FastPreferences, IterationVisitsFrontToBackThenStartsOver) {
  FastPreferences store;
  store.ResetEntry();
  // On an empty store the cursor has no entry, so the key reads as empty and the data as null.
  EXPECT_EQ(store.NextEntry(), nullptr);
  EXPECT_EQ(store.EntryKey(), "");
  EXPECT_EQ(store.EntryData(), nullptr);
  store.SetString("first", "one");
  store.SetData("bare", nullptr, 0);

  store.ResetEntry();
  // "bare" was set last, so it comes first.
  const PreferenceEntry* entry = store.NextEntry();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(store.EntryKey(), "bare");
  EXPECT_EQ(store.EntryData(), nullptr);
  EXPECT_EQ(store.EntryString(), "");
  ASSERT_NE(store.NextEntry(), nullptr);
  EXPECT_EQ(store.EntryKey(), "first");
  EXPECT_EQ(store.EntryString(), "one");
  // "one" plus its ending zero byte gives 4.
  EXPECT_EQ(store.EntryDataSize(), 4u);
  ASSERT_NE(store.EntryData(), nullptr);
  // After the last entry NextEntry returns null once and the cursor is cleared; the call after
  // that wraps to the front.
  EXPECT_EQ(store.NextEntry(), nullptr);
  EXPECT_EQ(store.EntryKey(), "");
  ASSERT_NE(store.NextEntry(), nullptr);  // past the end: starts again at the front
  EXPECT_EQ(store.EntryKey(), "bare");
}

TEST(FastPreferences, RemovingOrClearingTheCurrentEntryEndsIteration) {
  FastPreferences store;
  store.SetString("a", "1");
  store.SetString("b", "2");
  store.ResetEntry();
  store.NextEntry();
  ASSERT_EQ(store.EntryKey(), "b");
  // Removing the entry under the cursor clears the cursor, so EntryKey reads as empty.
  EXPECT_TRUE(store.RemoveKey("b"));
  EXPECT_EQ(store.EntryKey(), "");
  store.NextEntry();
  // ClearAll clears the cursor as well as the entries.
  EXPECT_TRUE(store.ClearAll());
  EXPECT_EQ(store.EntryKey(), "");
  EXPECT_EQ(store.NextEntry(), nullptr);
  EXPECT_EQ(store.Count(), 0u);
  EXPECT_EQ(store.GetData("a"), nullptr);
}

}  // namespace
