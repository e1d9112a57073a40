#pragma once
// The text of a channel and the list item that shows it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "radio/satellite/ChannelSide.h"

namespace dw {

// The text of the entry at index (0, the tuned channel, allowed): with a
// template, "%station%" and "%album%" become the name, "%artist%" the
// artist, "%title%" the title and "%genre%" the category, in that order and
// in any case; without one, name / artist / title with the blanks left
// out. nullopt for an index outside the table: the caller keeps its text.
std::optional<std::string> FormatChannelText(const ChannelSide& side, int32_t index, std::string_view format);

// A channel number as at least three digits, zero-filled ("005", "1000",
// "-005"): how list items and favourites lists name a channel.
std::string ChannelDigits(int32_t number);

// The list item of the entry at index: its number's digits, ".", its text
// from the side's template setting; nullopt outside the table.
std::optional<std::string> ChannelListItemText(const ChannelSide& side, int32_t index);

}  // namespace dw
