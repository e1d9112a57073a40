#include "navigation/mapmonkey/MapMonkeyLink.h"

#include "navigation/mapmonkey/MapMonkeyLinkForm.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Step.h"

namespace dw {

MapMonkeyLinkForm& MapMonkeyForm() { return app().navigation.mapmonkey.form; }

void InstallMapMonkeyLink() {
  CommandHooks& hooks = app().command.Hooks;
  // The hooks and the link's state belong to the same App: the labels ask
  // on every refresh, so the hook keeps the state at hand.
  hooks.MapMonkeyOn = [&monkey = app().navigation.mapmonkey] { return monkey.MapMonkeyOn; };
  // "mm;<request>": the answer is dropped.
  hooks.MapMonkeyRequest = [](const std::string& request, const std::string& kind) {
    Step("MapMonkey", [&] { MapMonkeyForm().Request(request, kind); });
  };
  hooks.UnloadMapMonkeyLink = [] { MapMonkeyForm().Form_Unload(); };
  // While the program owns the receiver the poll reads its sentences; a
  // failed call is an empty one.
  app().navigation.gps.Hooks.MapMonkeyRequest = [](const std::string& request, const std::string& kind) {
    std::string answer;
    Step("MapMonkey", [&] { answer = MapMonkeyForm().Request(request, kind); });
    return answer;
  };
  // The program's window goes into the screen's window; the frame box
  // there is a control of that window, which has no window of its own.
  app().command.Controls.MapMonkeyPlace = [](SkinForm* host, bool detach) {
    const uint64_t window = !detach && host ? host->hWnd().id : 0;
    MapMonkeyForm().SetParentWindow(window, detach);
  };
  app().player.ScreenChange.LoadMapMonkey = [] { MapMonkeyForm().Form_Load(); };
  app().player.ScreenChange.LoadMapMonkeyWithProgram = [] { MapMonkeyForm().Form_LoadWithProgram(); };
  app().shutdown.Hooks.UnloadMapMonkey = [] { MapMonkeyForm().Form_Unload(); };
}

}  // namespace dw
