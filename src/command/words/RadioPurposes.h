#pragma once
// What "enter" does with a typed text for the radio and the satellite
// receivers: tune it, keep it as a preset's name, or make a favourites list
// of it or add its channel to one.
#include <string>
#include <string_view>

namespace dw {

class SkinForm;

// The active source is tuned: an XM or Sirius channel (1 to 254), an HD
// Radio sub-channel (".n" while received digitally), an FM frequency in
// MHz (below 530) or an AM one in kHz.
void TuneTyped(const std::string& typed);

// A new last preset at the frequency tuned, named by the text; or the
// selected preset of the calling screen's play list renamed. Only while the
// FM/AM radio is the active source: the play list's arrays hold the
// presets only then (otherwise one "WARNING! " line).
void AddPresetTyped(const std::string& typed);
void RenamePresetTyped(const std::string& typed);
// A preset name as the preset columns hold it: "," (the preset file's
// column separator), CR and LF become blanks, so the name reads back whole.
std::string PresetNameText(std::string_view name);

// The satellite receivers, XM or Sirius.
enum class Receiver { XM, Sirius };
// A favourites list named by the text (blanks alone name none).
void NewFavouritesList(Receiver receiver, const std::string& typed);
// The typed channel joins the current favourites list: XM below 255,
// Sirius below 225.
void AddTypedFavourite(Receiver receiver, const std::string& typed);
// The channel selected in the calling screen's play list joins the list
// selected in the keyboard screen's browser list (its first row is list 1).
void AddSelectedFavourite(Receiver receiver, const SkinForm* screen);

}  // namespace dw
