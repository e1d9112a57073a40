#include "skin/SkinDefines.h"

#include <algorithm>

#include "shell/Text.h"

namespace dw {

void SkinDefines::Add(std::string_view name, std::string value) {
  byName_[text::ToLower(name)].push_back({count_++, std::move(value)});
  longestName_ = std::max(longestName_, name.size());
}

const SkinDefines::Define* SkinDefines::Find(const std::string& lowerName, size_t from) const {
  const auto it = byName_.find(lowerName);
  if (it == byName_.end()) return nullptr;
  const std::vector<Define>& defines = it->second;
  const auto first = std::lower_bound(defines.begin(), defines.end(), from,
                                      [](const Define& d, size_t n) { return d.number < n; });
  return first == defines.end() ? nullptr : &*first;
}

std::string SkinDefines::Expand(std::string_view line, size_t from, size_t& budget, bool& exceeded) const {
  if (from >= count_ || line.find('#') == std::string_view::npos) return std::string(line);
  // Texts still to copy: the line at the bottom, inserted values above it,
  // each with the first define number that may reach it.
  struct Pending {
    std::string_view rest;
    size_t from;
  };
  std::vector<Pending> pending{{line, from}};
  std::string out;
  out.reserve(line.size());
  std::string name;
  const size_t limit = line.size() + budget;
  while (!pending.empty()) {
    Pending& top = pending.back();
    const size_t hash = top.rest.find('#');
    if (hash == std::string_view::npos) {
      out += top.rest;
      pending.pop_back();
      continue;
    }
    out += top.rest.substr(0, hash);
    std::string_view rest = top.rest.substr(hash);
    // "#" name "#": a name may itself hold "#", so every closing "#" within
    // the longest name's reach is tried, the nearest first.
    const Define* found = nullptr;
    size_t refSize = 0;
    for (size_t close = rest.find('#', 1); close != std::string_view::npos && close <= longestName_ + 1;
         close = rest.find('#', close + 1)) {
      name = text::ToLower(rest.substr(1, close - 1));
      if ((found = Find(name, top.from)) != nullptr) {
        refSize = close + 1;
        break;
      }
    }
    if (!found) {
      out += '#';
      top.rest = rest.substr(1);
      continue;
    }
    if (out.size() + found->value.size() > limit || pending.size() > static_cast<size_t>(kMaxNesting)) {
      if (out.size() + found->value.size() > limit) exceeded = true;
      out += rest.substr(0, refSize);
      top.rest = rest.substr(refSize);
      continue;
    }
    top.rest = rest.substr(refSize);
    pending.push_back({found->value, found->number + 1});  // may move top: not used below
  }
  if (out.size() > line.size()) budget -= std::min(budget, out.size() - line.size());
  return out;
}

}  // namespace dw
