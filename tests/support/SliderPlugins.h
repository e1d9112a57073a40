#pragma once
// Plug-ins with sliders, for the slider tests: each answers slider codes
// from its own table (declining any other) and records every slider move it
// is told of, with the value as given.
#include <map>
#include <string>
#include <vector>

#include "command/PluginTable.h"

namespace dw::test {

class SliderPlugins : public PluginTable {
 public:
  struct Move {
    std::string code;
    int32_t value = 0;
    bool down = false;
    bool operator==(const Move&) const = default;
  };
  struct Plugin {
    bool active = true;
    std::map<std::string, int32_t> answers;  // code as given -> value
    std::vector<Move> moves;
  };

  Plugin& Add(std::map<std::string, int32_t> answers = {}, bool active = true) {
    plugins_.push_back({active, std::move(answers), {}});
    return plugins_.back();
  }
  Plugin& At(int index) { return plugins_[static_cast<size_t>(index - 1)]; }

  int Count() const override { return static_cast<int>(plugins_.size()); }
  bool IsActive(int index) const override { return plugins_[static_cast<size_t>(index - 1)].active; }
  int processcommand(int, std::string&, ScreenHandle&) override { return 0; }
  int32_t ReturnSlider(int index, std::string& code) override {
    const auto& answers = At(index).answers;
    auto it = answers.find(code);
    return it == answers.end() ? -1 : it->second;
  }
  void SetSlider(int index, std::string& code, int32_t& value, bool& down) override {
    At(index).moves.push_back({code, value, down});
  }

 private:
  std::vector<Plugin> plugins_;
};

}  // namespace dw::test
