#pragma once
// What the on-screen caption reads and sets of the black backdrop behind an
// outside DVD program. The backdrop fills these when it is built; until
// then the caption finds no backdrop: never full-screen, nothing to reset.
#include <functional>

namespace dw {

struct BackdropLink {
  // The DVD program was made full-screen by "hidecontrols".
  std::function<bool()> FullScreen;
  // Input came: the backdrop's idle count starts again.
  std::function<void()> ResetIdle;
};

}  // namespace dw
