// FastPreferences: a small in-memory key/value store and its binary file.
// Keys are texts, values raw byte blocks; entries are kept newest first and the
// file holds one record per entry in that order (lengths 32-bit little-endian).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velva::game {

// One stored entry. `value` is empty when the entry has no value.
struct PreferenceEntry {
  std::string key;               // never empty, never contains a zero byte
  std::vector<uint8_t> value;
};

class FastPreferences {
 public:
  FastPreferences() = default;
  // The iteration position and the key index point into the list: no copies.
  FastPreferences(const FastPreferences&) = delete;
  FastPreferences& operator=(const FastPreferences&) = delete;

  // Stores a copy of `size` bytes at `data` under `key` (text up to its first zero
  // byte). size 0 or null data stores the key without a value. A new key goes to
  // the front; an existing key keeps its place. False for an empty key, a value
  // larger than the file format can hold, or when memory is exhausted.
  bool SetData(const std::string& key, const void* data, size_t size);
  // SetData of the text up to its first zero byte, plus that zero byte.
  bool SetString(const std::string& key, const std::string& text);
  // True when an entry with `key` was found and taken out.
  bool RemoveKey(const std::string& key);
  // The value bytes of `key`, owned by the store and valid until the entry's value
  // is replaced or the entry removed; null for an empty or missing key or no value.
  const uint8_t* GetData(const std::string& key) const;
  // The value as text up to its first zero byte (or its end); "" when GetData is null.
  std::string GetString(const std::string& key) const;
  // Removes every entry and ends any iteration; always true.
  bool ClearAll();
  // Writes every entry, front first, to `path` through a temporary file beside it
  // that replaces the old file only once complete. False when it cannot be written.
  bool SaveFile(const std::string& path) const;
  // Adds the records of `path` to the store (see LoadBytes). False when the file
  // cannot be opened or read, or a record cannot be stored.
  bool LoadFile(const std::string& path);

  // Iteration: ResetEntry, then NextEntry until it returns null.
  void ResetEntry();
  // Moves to the first entry (when there is no current one) or the next; null at the end.
  const PreferenceEntry* NextEntry();
  const uint8_t* EntryData() const;   // current value, null when none
  std::string EntryString() const;    // current value as text, "" when none
  std::string EntryKey() const;       // current key, "" when none

  // Byte count of the value of `key`; 0 when GetData would give null.
  size_t GetDataSize(const std::string& key) const;
  // Byte count of the current entry's value; 0 when EntryData would give null.
  size_t EntryDataSize() const;
  // Adds the records in `size` bytes at `data`, as read from a file. A length field
  // cut off by the end counts as 0; key or value bytes cut off by the end are zero.
  // A key length of 0, an empty key text, or a length larger than the whole buffer
  // (more than any file of this size can hold) ends the load with false; entries
  // stored before stay. No key or value allocated is larger than `size` bytes.
  bool LoadBytes(const uint8_t* data, size_t size);
  // The file image of the store: every entry's record, front first.
  std::vector<uint8_t> FileBytes() const;
  // Whether an entry has `key` (also one without a value).
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }
  // Number of entries.
  size_t Count() const { return entries_.size(); }

 private:
  using List = std::list<PreferenceEntry>;
  PreferenceEntry* Find(const std::string& key);
  const PreferenceEntry* Find(const std::string& key) const;
  bool Store(std::string key, std::vector<uint8_t> value);

  List entries_;                                        // front = newest
  std::unordered_map<std::string, List::iterator> index_;
  List::iterator current_ = entries_.end();             // end() = no current entry
};

// Keys and text values end at their first zero byte, or at `size`.
std::string TextUpToZero(const char* bytes, size_t size);

// A new empty store; null when memory is exhausted.
std::unique_ptr<FastPreferences> NewFastPreferences();

}  // namespace velva::game
