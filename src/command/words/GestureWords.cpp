/*
 * Binds two bare words to the calls that switch gestures; both ignore the command text and the
 * issuing screen.
 */
#include "command/words/GestureWords.h"

#include "draw/SnapshotServices.h"

namespace dw {

void RegisterGestureWords(WordTable& words) {
  words.Add("gestureson", [](std::string&, ScreenHandle, bool&) {
    GesturesOn();
    return StageResult::Done;
  });
  words.Add("gesturesoff", [](std::string&, ScreenHandle, bool&) {
    GesturesOff();
    return StageResult::Done;
  });
}

}  // namespace dw
