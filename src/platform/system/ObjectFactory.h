#pragma once
// Objects made by name, at the places where the program creates an outside
// object by its name (a player adapter, a speech engine ...). Names match in
// any letter case. Every object has a typed interface deriving from Object;
// callers ask for the interface they need and get none when the name is
// unknown or names an object of another kind.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace dw::platform {

class Object {
 public:
  virtual ~Object() = default;
};

class ObjectFactory {
 public:
  using Maker = std::function<std::unique_ptr<Object>()>;

  // Replaces an earlier maker of the same name. An empty name or maker is refused.
  bool Register(std::string_view name, Maker maker);
  // False when the name was not registered.
  bool Unregister(std::string_view name);
  bool Has(std::string_view name) const;

  // nullptr for an unknown name or a maker that made nothing.
  std::unique_ptr<Object> Create(std::string_view name) const;
  template <class T>
  std::unique_ptr<T> Create(std::string_view name) const {
    std::unique_ptr<Object> made = Create(name);
    if (auto* typed = dynamic_cast<T*>(made.get())) {
      made.release();
      return std::unique_ptr<T>(typed);
    }
    return nullptr;
  }

 private:
  std::map<std::string, Maker> makers_;  // by folded name
};

}  // namespace dw::platform
