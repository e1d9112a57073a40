#pragma once
// A keyed collection of texts where each text is its own key, kept in the
// order added. Keys compare without regard to ASCII case, as the forms
// runtime's collections do; a key given twice is refused.
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class TextCollection {
 public:
  // False, and nothing added, when the key is present already.
  bool Add(std::string text);
  // False when the key is missing.
  bool Remove(std::string_view key);
  bool Contains(std::string_view key) const;
  size_t Count() const { return items_.size(); }
  const std::vector<std::string>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::string> items_;
};

}  // namespace dw
