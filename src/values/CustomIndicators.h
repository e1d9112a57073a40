#pragma once
// The custom indicator names that are switched on ("!heat", "customheat"):
// the command "setind" switches them, the indicator states read them. Names
// are kept lower-cased, so any letter case finds them.
#include <string>
#include <string_view>
#include <unordered_set>

namespace dw {

class CustomIndicators {
 public:
  void Add(std::string_view name);
  void Remove(std::string_view name);
  bool Has(std::string_view name) const;
  size_t Count() const { return names_.size(); }
  void Clear() { names_.clear(); }

 private:
  std::unordered_set<std::string> names_;
};

}  // namespace dw
