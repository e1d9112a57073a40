#pragma once
// The dispatcher's fixture for the skin item verbs: the main menu current,
// items added by their skin lines, label controls made as the first show
// makes them, and commands run either as Exec is handed them or as the
// queue holds them (where Exec's ">>" cut does not apply).
#include <initializer_list>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "screen/LabelControl.h"

namespace dw::test {

class ItemWordsTest : public CommandTest {
 protected:
  // Runs a command as a button hands it to Exec: in double quotes, which
  // Exec takes off.
  void Do(const std::string& text, ScreenHandle from = {}) { Run("\"" + text + "\"", from); }
  // Each text in double quotes at the end of the queue, then the queue run
  // for the current screen.
  void Queued(std::initializer_list<std::string> texts) {
    for (const std::string& t : texts) cs().CommandQueue.Add("\"" + t + "\"");
    Run("");
  }

  // A button line with that id and command on a screen (the next button
  // number): a B line, or a keyboard key's line for an id that does not
  // begin with "B".
  static void Button(SkinForm& s, const std::string& id, const std::string& command) {
    const bool plain = !id.empty() && (id[0] == 'B' || id[0] == 'b');
    s.AddBtn(id + ",0,0,10,10," + (plain ? "" : "0,0,0,") + command);
  }
  // An L line with that id and code, and its label control with the code
  // as its tag, as the first show makes it.
  static void Label(SkinForm& s, const std::string& id, const std::string& code) {
    std::string line = id + ",0,0,10,10,0,0,0,10,\"Arial\",\"" + code + "\",\"left\"";
    s.Addlbl(line);
    s.MakeLabelControl(static_cast<int>(s.LabelTable().size()) - 1).Tag = code;
  }
  static std::vector<std::string> Commands(const SkinForm& s) {
    std::vector<std::string> out;
    for (size_t i = 1; i < s.ButtonTable().size(); ++i) out.push_back(s.ButtonTable()[i].Command);
    return out;
  }
  static std::vector<std::string> Tags(const SkinForm& s) {
    std::vector<std::string> out;
    for (size_t i = 1; i < s.LabelTable().size(); ++i) out.push_back(s.GetTag(static_cast<int>(i)));
    return out;
  }
  std::vector<std::string> NotExecuted() const { return LogStarting("Command not executed"); }
};

}  // namespace dw::test
