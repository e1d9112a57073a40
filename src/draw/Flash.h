#pragma once
// The host of one Flash movie on a screen. Only its place, its movie file,
// its transparency and its variables are kept so far; playing movies is not
// built yet.
#include <map>
#include <string>

namespace dw {

class Flash {
 public:
  // A movie starts transparent: it shows the screen behind it.
  bool Transparent = true;
  // Place in the screen's pixels (fractions allowed).
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  bool Visible = false;

  const std::string& Movie() const { return movie_; }
  // Keeps the movie file; loading and playing it is not built yet.
  void SetMovie(std::string path) { movie_ = std::move(path); }
  // Movie variables wait for the movie player: until it exists the last
  // value of each name is kept, and the calls are counted.
  void SetVar(const std::string& name, const std::string& value) {
    vars_[name] = value;
    ++setVarCalls_;
  }
  // The value last set for name; "" when none was.
  std::string GetVar(const std::string& name) const {
    auto it = vars_.find(name);
    return it == vars_.end() ? std::string() : it->second;
  }
  long long SetVarCalls() const { return setVarCalls_; }
  // Copying the screen behind the movie waits for the movie player.
  void MakeTransparent(double /*x*/, double /*y*/) {}
  // Stacking the movie among the screen's controls (1 behind them, 0 in
  // front) waits for the movie player.
  void ZOrder(int /*position*/) {}

 private:
  std::string movie_;
  std::map<std::string, std::string> vars_;
  long long setVarCalls_ = 0;
};

}  // namespace dw
