#pragma once
// The one-word stage's context words on a shown screen whose four lists hold
// rows; the screen takes the tag a case needs. Phone, media library and
// receiver services are watched in `services`, in call order.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "command/HandlerStages.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "playback/FakePlayer.h"
#include "screen/ListEventFixture.h"

namespace dw::test {

class ContextWordsTest : public ListEventTest {
 protected:
  struct Outcome {
    StageResult result;
    std::string cmd;
    bool repeat;
  };

  void SetUp() override {
    ListEventTest::SetUp();
    CommandHooks& hooks = app().command.Hooks;
    hooks.ChooseOrSaveNumber = [this](const std::string& kind) { services.push_back("ChooseOrSaveNumber(" + kind + ")"); };
    hooks.SaveContactDetails = [this] { services.push_back("SaveContactDetails"); };
    hooks.StoreSmsInArchive = [this] { services.push_back("StoreSmsInArchive"); };
    hooks.ClearFilter = [this] { services.push_back("ClearFilter"); };
    TransportHooks& receivers = app().player.Transport;
    receivers.XMTune = [this](int32_t c) { services.push_back("XMTune(" + std::to_string(c) + ")"); };
    receivers.SRTune = [this](int32_t c) { services.push_back("SRTune(" + std::to_string(c) + ")"); };
    app().player.Hooks.Beep = [this] { services.push_back("Beep"); };
    for (bool* shown : {&s().ShowPL, &s().ShowDL, &s().ShowPB, &s().ShowCL}) *shown = false;
    s().txt.clear();  // each case adds the text boxes it needs
  }

  // The word through the one-word stage on the screen, which shows tag.
  Outcome Stage(const std::string& tag, std::string cmd, bool repeat = false) {
    s().Tag = tag;
    const StageResult result = ExecSimpleCommand(cmd, menu, repeat);
    return {result, cmd, repeat};
  }

  // A text box added to the screen (the first becomes text box 0).
  platform::TextBox& AddTextBox(const std::string& tag = "", const std::string& text = "", int caret = 0) {
    auto& box = s().Window().Add<platform::TextBox>("txt", static_cast<int>(s().txt.size()));
    box.Tag = tag;
    box.SetText(text);
    box.SetSelStart(caret);
    box.SetVisible(true);
    s().txt.push_back(&box);
    return box;
  }

  // Rows given as type & value, row `selected` selected.
  static void Rows(TouchList& list, const std::vector<std::string>& rows, int32_t selected) {
    Fill(list, rows);
    list.SetValue(selected);
  }

  // Texts of the given ";" verbs are recorded in `seen` instead of run.
  void RecordArgsWords(std::initializer_list<const char*> verbs) {
    for (const char* verb : verbs)
      cs().Handlers.ArgsWords.Replace(verb, [this](std::string& Cmd, ScreenHandle, bool&) {
        seen.push_back(Cmd);
        return StageResult::Done;
      });
  }

  std::vector<std::string> services;
};

}  // namespace dw::test
