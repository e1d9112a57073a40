// Channel list items of the XM and Sirius screens.
#include "radio/satellite/ChannelListItems.h"

#include "radio/Radio.h"
#include "radio/satellite/ChannelText.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "skin/ScreenList.h"
#include "touchlist/TouchList.h"

namespace dw {
namespace {

// The first three characters of a UTF-8 text.
std::string_view FirstThreeCharacters(std::string_view text) {
  size_t at = 0;
  for (int n = 0; n < 3 && at < text.size(); ++n) text::DecodeUtf8At(text, at);
  return text.substr(0, at);
}

}  // namespace

TouchList* CurrentChannelList() {
  SkinForm* screen = CurrentScreen();
  if (!screen || !screen->ShowPL) return nullptr;
  return screen->PL;
}

TouchList* ServiceChannelList(const ChannelSide& side) {
  if (text::ToLower(app().screen.CurScreen) != side.Screen) return nullptr;
  return CurrentChannelList();
}

double ItemChannel(std::string_view item) { return num::LeadingNumber(FirstThreeCharacters(item)); }

int32_t SelectChannelListItem(int32_t channel) {
  const TouchList* list = CurrentChannelList();
  if (!list) return 0;
  // Only the items there are: an empty list holds no item that could name
  // channel 0.
  const int32_t count = static_cast<int32_t>(list->Items().size());
  for (int32_t i = 0; i < count; ++i) {
    if (list->Items()[static_cast<size_t>(i)].empty()) continue;
    if (ItemChannel(list->GetItem(i)) == channel) return i + 1;
  }
  return 0;
}

void UpdateChannelListItem(const ChannelSide& side, int32_t channel) {
  TouchList* list = ServiceChannelList(side);
  if (!list) return;
  const int32_t place = SelectChannelListItem(channel);
  if (place == 0) return;
  const int32_t index = side.Sirius ? SRFindChannel(channel) : XMFindChannel(channel);
  const std::optional<std::string> item = ChannelListItemText(side, index);
  if (item) list->SetItem(place - 1, *item);
}

}  // namespace dw
