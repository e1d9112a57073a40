#include "command/words/SimpleWordStandIns.h"

#include <string_view>

namespace dw {
namespace {

// The map screens' words (their "save" and "select" wait in the context
// words' handlers).
constexpr std::string_view kMapWords[] = {
    "addtoroute", "zoom+",    "zoom-",     "font",       "route",    "view",         "mode",     "calculate",
    "clear",      "options",  "showlocation", "import",   "country",      "street",   "city",
    "postcode",   "optimize", "movedown",  "moveup",     "remove",   "search",       "nearby",   "routeinfo",
    "routelist",  "center",   "routing",   "off",        "pos",      "posonroad",    "autozoom", "delfav",
    "addfav",     "nightmode"};

StageResult NotTaken(std::string&, ScreenHandle, bool&) { return StageResult::None; }

}  // namespace

void RegisterSimpleWordStandIns(WordTable& simpleWords) {
  for (std::string_view word : kMapWords) simpleWords.AddPending(word, NotTaken);
}

}  // namespace dw
