// Channel texts from the templates of "xmformat" and "srformat", and the
// channel list's items.
#include "radio/satellite/ChannelText.h"

#include <array>
#include <cstdlib>

#include "radio/Radio.h"
#include "shell/App.h"
#include "shell/Text.h"

namespace dw {
namespace {

// Every occurrence of the placeholder (ASCII case folded) replaced; the
// search goes on after each inserted text, so a text holding the
// placeholder is not replaced again.
std::string ReplaceEveryNoCase(std::string_view text, std::string_view placeholder, std::string_view by) {
  // The search runs on the folded copy but the pieces are cut from the original, which keeps the
  // case of the surrounding text. Positions must therefore agree in both, so folding may not
  // change the byte length. The placeholder has to be lower case to be found, and not empty, or
  // the search would never move on.
  const std::string folded = text::ToLower(text);
  std::string out;
  size_t from = 0;
  for (size_t at = folded.find(placeholder); at != std::string::npos; at = folded.find(placeholder, from)) {
    out.append(text.substr(from, at - from));
    out.append(by);
    from = at + placeholder.size();
  }
  out.append(text.substr(from));
  return out;
}

std::string FromTemplate(const ChannelInfo& c, std::string_view format) {
  // Each pass works on the result of the one before, so order shows: a name holding "%title%" has
  // it replaced by the later title pass, while a title holding "%station%" keeps it.
  const std::array<std::pair<std::string_view, const std::string*>, 5> kPlaceholders = {{
      {"%station%", &c.Name},
      {"%album%", &c.Name},
      {"%artist%", &c.Artist},
      {"%title%", &c.Title},
      {"%genre%", &c.Category},
  }};
  std::string out(format);
  for (const auto& [placeholder, value] : kPlaceholders) out = ReplaceEveryNoCase(out, placeholder, *value);
  return out;
}

// A separator is added only between two texts that exist: an empty name with artist "A" and title
// "T" gives "A / T", and a title alone stands without one.
std::string NameArtistTitle(const ChannelInfo& c) {
  std::string out = c.Name;
  if (!c.Artist.empty() && !c.Name.empty()) out += " / ";
  out += c.Artist;
  if (!(c.Name.empty() && c.Artist.empty()) && !c.Title.empty()) out += " / ";
  out += c.Title;
  return out;
}

}  // namespace

std::optional<std::string> FormatChannelText(const ChannelSide& side, int32_t index, std::string_view format) {
  const std::vector<ChannelInfo>& table = SideChannels(side);
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return std::nullopt;
  const ChannelInfo& c = table[static_cast<size_t>(index)];
  return format.empty() ? NameArtistTitle(c) : FromTemplate(c, format);
}

std::string ChannelDigits(int32_t number) {
  // Widened to 64 bits first, because the absolute value of the lowest int32_t does not fit in 32
  // bits.
  std::string digits = std::to_string(std::abs(static_cast<int64_t>(number)));
  // The size test also keeps the unsigned subtraction from wrapping for numbers of four digits or
  // more.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return number < 0 ? "-" + digits : digits;
}

std::optional<std::string> ChannelListItemText(const ChannelSide& side, int32_t index) {
  const std::optional<std::string> text = FormatChannelText(side, index, app().shell.*side.Format);
  if (!text) return std::nullopt;
  // The index is known to be inside the table here, since the text was found. Number 5 gives
  // "005." and the text, and ItemChannel later reads the channel back from those three digits.
  return ChannelDigits(SideChannels(side)[static_cast<size_t>(index)].Number) + "." + *text;
}

std::optional<std::string> XMFormatChannel(int32_t index, const std::string& format) {
  return FormatChannelText(XMChannelSide(), index, format);
}

std::optional<std::string> SRFormatChannel(int32_t index, const std::string& format) {
  return FormatChannelText(SRChannelSide(), index, format);
}

}  // namespace dw
