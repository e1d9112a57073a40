#pragma once
// The shutdown's steps, stage by stage, each under the continue-on-error
// guard: a step that fails costs only itself.
#include <cstdint>

#include "shell/ScreenHandle.h"

namespace dw {

struct ShutdownHooks;

class ShutdownSequence {
 public:
  explicit ShutdownSequence(int16_t closeReason);
  // Runs every stage, then the exit mode; returns only for the restart.
  void Run();

 private:
  void Stage1();
  void Stage2();
  void Stage3();
  void Stage4();
  void Stage5();
  void Stage6();
  void Stage7();
  void ExitByMode();

  void RaiseOnExit(ScreenHandle screen);
  void WaitForSpeech();
  void UnloadScreens();
  void RestoreDisplayMode();
  void UnloadMainWindow();
  void ReleasePictureWrapper();
  void AskForPower(int32_t mode);
  bool MayRestart() const;
  void EndProcess();

  int16_t closeReason_;
  ShutdownHooks& hooks_;
  // The player's volume before the shutdown muted it.
  int32_t volume_ = 0;
};

}  // namespace dw
