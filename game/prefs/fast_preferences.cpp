/*
 * Entries live in a list, newest first, with an unordered_map from key to list iterator for
 * lookup. Every lookup and write first cuts the key at its first zero byte. Store is the one
 * insertion path and keeps list and map in step even when allocation fails. current_ holds the
 * ResetEntry/NextEntry position and is reset whenever its entry goes away.
 */
#include "fast_preferences.h"

#include <cstring>
#include <limits>
#include <new>

namespace velva::game {

namespace {

// Both lengths of a record are 32-bit in the file.
constexpr size_t MAX_RECORD_LENGTH = std::numeric_limits<uint32_t>::max();

std::string ValueText(const std::vector<uint8_t>* value) {
  if (!value || value->empty()) return {};
  return TextUpToZero(reinterpret_cast<const char*>(value->data()), value->size());
}

}  // namespace

PreferenceEntry* FastPreferences::Find(const std::string& key) {
  const auto found = index_.find(TextUpToZero(key.data(), key.size()));
  return found == index_.end() ? nullptr : &*found->second;
}

const PreferenceEntry* FastPreferences::Find(const std::string& key) const {
  const auto found = index_.find(TextUpToZero(key.data(), key.size()));
  return found == index_.end() ? nullptr : &*found->second;
}

bool FastPreferences::Store(std::string key, std::vector<uint8_t> value) {
  // The key limit is one below the 32-bit maximum because the file's key length also counts the
  // trailing zero byte.
  if (key.empty() || key.size() >= MAX_RECORD_LENGTH || value.size() > MAX_RECORD_LENGTH) {
    return false;
  }
  if (PreferenceEntry* existing = Find(key)) {
    // Replacing the vector ends the validity of pointers GetData returned earlier for this key.
    existing->value = std::move(value);
    return true;
  }
  try {
    entries_.push_front(PreferenceEntry{key, std::move(value)});
    try {
      // The key is moved into the map only after the list entry has taken its own copy.
      index_.emplace(std::move(key), entries_.begin());
    } catch (const std::bad_alloc&) {
      // Undoes the list insert so the list never holds an entry the map cannot find.
      entries_.pop_front();
      return false;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool FastPreferences::SetData(const std::string& key, const void* data, size_t size) {
  try {
    std::vector<uint8_t> value;
    if (data && size > 0) {
      if (size > MAX_RECORD_LENGTH) return false;
      const auto* bytes = static_cast<const uint8_t*>(data);
      value.assign(bytes, bytes + size);
    }
    return Store(TextUpToZero(key.data(), key.size()), std::move(value));
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool FastPreferences::SetString(const std::string& key, const std::string& text) {
  // strlen stops at the first zero, so text after an embedded zero is dropped; the +1 stores the
  // terminator, and "ab" becomes 3 bytes.
  return SetData(key, text.c_str(), std::strlen(text.c_str()) + 1);
}

bool FastPreferences::RemoveKey(const std::string& key) {
  const auto found = index_.find(TextUpToZero(key.data(), key.size()));
  if (found == index_.end()) return false;
  // Clears the iteration position first when it points at the entry being erased, because erasing
  // invalidates that iterator.
  if (current_ == found->second) current_ = entries_.end();
  entries_.erase(found->second);
  index_.erase(found);
  return true;
}

const uint8_t* FastPreferences::GetData(const std::string& key) const {
  const PreferenceEntry* entry = Find(key);
  return entry && !entry->value.empty() ? entry->value.data() : nullptr;
}

size_t FastPreferences::GetDataSize(const std::string& key) const {
  const PreferenceEntry* entry = Find(key);
  return entry ? entry->value.size() : 0;
}

std::string FastPreferences::GetString(const std::string& key) const {
  const PreferenceEntry* entry = Find(key);
  return ValueText(entry ? &entry->value : nullptr);
}

bool FastPreferences::ClearAll() {
  index_.clear();
  entries_.clear();
  current_ = entries_.end();
  return true;
}

void FastPreferences::ResetEntry() { current_ = entries_.end(); }

const PreferenceEntry* FastPreferences::NextEntry() {
  // From end() the next step starts at the front; after the last entry it returns to end(), so a
  // further call begins again.
  current_ = current_ == entries_.end() ? entries_.begin() : std::next(current_);
  return current_ == entries_.end() ? nullptr : &*current_;
}

const uint8_t* FastPreferences::EntryData() const {
  if (current_ == entries_.end() || current_->value.empty()) return nullptr;
  return current_->value.data();
}

size_t FastPreferences::EntryDataSize() const {
  return current_ == entries_.end() ? 0 : current_->value.size();
}

std::string FastPreferences::EntryString() const {
  return ValueText(current_ == entries_.end() ? nullptr : &current_->value);
}

std::string FastPreferences::EntryKey() const {
  return current_ == entries_.end() ? std::string() : current_->key;
}

std::unique_ptr<FastPreferences> NewFastPreferences() {
  // Nothrow new gives null on exhaustion instead of throwing, and the unique_ptr passes that null
  // on.
  return std::unique_ptr<FastPreferences>(new (std::nothrow) FastPreferences());
}

}  // namespace velva::game
