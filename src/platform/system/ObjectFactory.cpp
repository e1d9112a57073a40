/*
 * Keeps makers in a map under case-folded names; each lookup folds its name the same way, so one
 * registered as "Player" is also found as "PLAYER".
 */
#include "platform/system/ObjectFactory.h"

#include "platform/system/AsciiCase.h"

namespace dw::platform {

bool ObjectFactory::Register(std::string_view name, Maker maker) {
  if (name.empty() || !maker) return false;
  makers_[FoldedCopy(name)] = std::move(maker);
  return true;
}

bool ObjectFactory::Unregister(std::string_view name) { return makers_.erase(FoldedCopy(name)) > 0; }

bool ObjectFactory::Has(std::string_view name) const { return makers_.count(FoldedCopy(name)) > 0; }

std::unique_ptr<Object> ObjectFactory::Create(std::string_view name) const {
  const auto it = makers_.find(FoldedCopy(name));
  if (it == makers_.end()) return nullptr;
  // The maker runs anew on every call.
  return it->second();
}

}  // namespace dw::platform
