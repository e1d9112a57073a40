#pragma once
// The settings collection: every dw.ini line, skin.ini key and run-time
// variable, by name without regard to case. A missing key is told apart
// from an empty value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dw {

class VariableStore {
 public:
  // nullopt when the key is missing (callers treat that as a failed step).
  std::optional<std::string> Get(std::string_view key) const;
  // The stored value without a copy; nullptr when the key is missing. The
  // pointer holds until the store changes.
  const std::string* Find(std::string_view key) const;
  bool Has(std::string_view key) const;
  // Adds a new key; false (and no change) when the key is present.
  bool Add(std::string_view key, std::string value);
  // Removes a key; false when it was missing.
  bool Remove(std::string_view key);
  // Replaces or adds: the common "remove then add" of the callers.
  void Set(std::string_view key, std::string value);
  void Clear();
  size_t Size() const { return entries_.size(); }
  // Entries as (key as first added, value), in the order they were added.
  std::vector<std::pair<std::string, std::string>> Entries() const;

 private:
  struct Entry {
    std::string key;
    std::string value;
    uint64_t order;
  };
  std::unordered_map<std::string, Entry> entries_;  // by lower-cased key
  uint64_t next_ = 0;
};

}  // namespace dw
