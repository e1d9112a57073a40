/*
 * Gives two hooks defaults that call into the program, keeping its headers out of
 * SkinSwitchHooks.h.
 */
#include "skin/SkinSwitchHooks.h"

#include "shell/App.h"
#include "shell/AppWindows.h"

namespace dw {

SkinSwitchHooks::SkinSwitchHooks()
    : UnloadVideoForm([] { app().screen.frmMP.Unload(); }),
      FindAppWindow([](const std::string& spec) { return appwindows::FindAppWindow(spec) != 0; }) {}

}  // namespace dw
