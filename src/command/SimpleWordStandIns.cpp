#include "command/SimpleWordStandIns.h"

#include <string_view>

namespace dw {
namespace {

// The map screens' words ("select" on those screens among them).
constexpr std::string_view kMapWords[] = {
    "addtoroute", "zoom+",    "zoom-",     "font",       "route",    "view",         "mode",     "calculate",
    "clear",      "options",  "showlocation", "save",    "import",   "country",      "street",   "city",
    "postcode",   "optimize", "movedown",  "moveup",     "remove",   "search",       "nearby",   "routeinfo",
    "routelist",  "center",   "routing",   "off",        "pos",      "posonroad",    "autozoom", "delfav",
    "addfav",     "nightmode", "select"};

// Leaves text and repeat flag alone and answers None, so the next stage gets the word.
StageResult NotTaken(std::string&, ScreenHandle, bool&) { return StageResult::None; }

}  // namespace

void RegisterSimpleWordStandIns(WordTable& simpleWords) {
  // AddPending leaves a word that is already registered as it is.
  for (std::string_view word : kMapWords) simpleWords.AddPending(word, NotTaken);
}

}  // namespace dw
