#include "skin/PassedOnLines.h"

#include <array>
#include <string_view>

#include "screen/SkinForm.h"
#include "shell/App.h"
#include "shell/Text.h"

namespace dw {

namespace {

// Screens whose picture indicator shows the selected entry's cover.
constexpr std::array<std::string_view, 16> kCoverArtScreens = {
    "audio_browser.skin", "video_browser.skin", "launch.skin",      "skin_browser.skin",
    "mappoint_map_browser.skin", "rozed.skin",  "contacts.skin",    "contactdetails.skin",
    "calls.skin",         "call_out.skin",      "call_in.skin",     "sms.skin",
    "smsindetails.skin",  "smsoutdetails.skin", "audio_browser2.skin", "audio_browser3.skin"};

// Skin lines and plug-ins are loaded under this type whatever the screen.
constexpr const char* kSkinLoadType = "menu.skin";

// The length of the UTF-8 character that begins at i (1 for a stray byte).
size_t CharLength(std::string_view s, size_t i) {
  size_t end = i + 1;
  while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
  return end - i;
}

}  // namespace

std::string PictureIndicatorCode(const std::string& skinFile) {
  const std::string name = text::ToLower(skinFile);
  if (name == "picviewer.skin") return "PICTURE:A";
  for (std::string_view cover : kCoverArtScreens)
    if (name == cover) return "COVERART";
  return "ALBUMART";
}

void AddPictureIndicatorLine(SkinForm& screen, const std::string& skinFile, const std::string& line) {
  screen.AddInd(line + ",\"" + PictureIndicatorCode(skinFile) + "\"");
}

void ApplyPlugInLine(const std::string& line) {
  // The letter and the one separator after it are skipped.
  if (line.empty()) return;
  const size_t start = 1 + (line.size() > 1 ? CharLength(line, 1) : 0);
  if (start >= line.size()) return;
  const std::string_view name = text::TrimSpaces(std::string_view(line).substr(start));
  if (name.empty() || name.find(',') != std::string_view::npos) return;
  app().command.PluginManager.LoadPlugin(std::string(name), kSkinLoadType);
}

}  // namespace dw
