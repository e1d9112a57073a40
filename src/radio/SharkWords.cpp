// The radioSHARK's own words. Each does nothing unless that back end was
// started; "radiomute" is the tuning's, reaching the tuner's mute here too.
#include "radio/RadioWords.h"
#include "radio/SharkTuner.h"
#include "shell/Step.h"

namespace dw {
namespace {

struct SharkWord {
  std::string_view word;
  void (*operation)();
};

constexpr SharkWord kSharkWords[] = {
    {"radiorecord", SharkRecord},
    {"radioband", SharkBand},
    {"radiovol+", [] { SharkVolumeStep(1, 2); }},
    {"radiovol-", [] { SharkVolumeStep(0, 2); }},
};

}  // namespace

void RegisterSharkWords(WordTable& words) {
  for (const SharkWord& w : kSharkWords) {
    const auto operation = w.operation;
    words.Add(w.word, [operation](std::string&, ScreenHandle, bool&) {
      Step("Exec", operation);
      return StageResult::Done;
    });
  }
}

}  // namespace dw
