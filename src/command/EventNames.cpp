#include "command/EventNames.h"

#include "shell/App.h"
#include "shell/Text.h"

namespace dw {
namespace {

// The names as the start-up lists them, each followed by ", ".
constexpr std::string_view kEventText =
    "ONSKINSTART, ONSUSPEND, ONRESUME, ONLINE, OFFLINE, ONFILECLICK, ONDIRCLICK, ONPLFLICK, ONPLCLICK, "
    "ONPLSELCLICK, ONDLCLICK, ONDLSELCLICK, ONPBFLICK, ONPBCLICK, ONPBDBLCLICK, ONPLSELCLICK, ONSONGSTART, "
    "ONCLFLICK, ONCLCLICK, ONCLSELCLICK, ONCLDBLCLICK, ONSCREENCHANGE, ONSOURCECHANGE, ONSLD, ONBTNPRESS, "
    "ONBTNHOLD, ONSKINEND, ONEXIT, ";

}  // namespace

void BuildEventNames() {
  std::vector<std::string> names;
  std::string_view rest = kEventText;
  for (size_t comma; (comma = rest.find(", ")) != std::string_view::npos; rest.remove_prefix(comma + 2))
    names.emplace_back(rest.substr(0, comma));
  // The piece after the last ", " is empty and dropped.
  app().command.EventNames = std::move(names);
}

bool IsEventName(std::string_view text) {
  for (const std::string& name : app().command.EventNames)
    if (text::IEquals(text, name)) return true;
  return false;
}

}  // namespace dw
