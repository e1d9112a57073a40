#pragma once
// The answer of a handler stage (and, by number, of a plug-in) that tells
// Exec where a command goes next.
#include <cstdint>

namespace dw {

enum class StageResult : int16_t {
  None = 0,      // not finished here: the next stage takes it
  ExitPath = 1,  // back through the screen history
  Done = 2,      // finished: run what is queued
  Rerun = 3,     // the text was rewritten: from the exit test again
  Restart = 4,   // rewritten into a wrapped text: from the command start
};

}  // namespace dw
