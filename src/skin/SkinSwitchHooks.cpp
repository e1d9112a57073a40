#include "skin/SkinSwitchHooks.h"

#include "shell/AppWindows.h"

namespace dw {

SkinSwitchHooks::SkinSwitchHooks()
    : FindAppWindow([](const std::string& spec) { return appwindows::FindAppWindow(spec) != 0; }) {}

}  // namespace dw
