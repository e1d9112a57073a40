/*
 * Offers an ALSA control device as a mixer with one master line, optional treble and bass
 * controls, and a list of source lines. OpenAlsaMixer opens and loads the device, then hands it to
 * a backend that sorts its elements into those roles. Callers name a control by a number that
 * encodes the element's index and whether its volume or its mute is meant. Volumes cross this
 * boundary on a scale of 0 to 65535 and are converted to and from each element's own range. While
 * a device is being opened, alsa-lib's messages are gathered per thread to explain a failure.
 */
#include "playback/mixer/AlsaMixerBackend.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

#include "shell/Numbers.h"
#include "shell/Text.h"

namespace dw {
namespace {

// The top of the volume scale callers use, whatever range the element itself has.
constexpr double kFullScale = 65535;

// alsa-lib's messages while this thread opens a mixer: the first one and
// how many came. A machine without a sound card answers one open with a
// long run of configuration errors; they say one thing, no mixer.
struct AlsaMessages {
  std::string first;
  int count = 0;
};
// Where this thread's messages go; null means they are dropped. Being per thread, it keeps another
// thread's audio errors out of the reason for a failed open.
thread_local AlsaMessages* t_gathering = nullptr;

// Gathers alsa-lib's messages on this thread for as long as it lives.
class GatherAlsaMessages {
 public:
  // Remembers the gatherer that was active before, so that nested ones restore it in turn. It must
  // be destroyed on the thread that made it.
  GatherAlsaMessages() : outer_(t_gathering) { t_gathering = &messages_; }
  ~GatherAlsaMessages() { t_gathering = outer_; }
  // The thread's pointer leads into this very object, so a copy would not be the one that receives
  // messages.
  GatherAlsaMessages(const GatherAlsaMessages&) = delete;
  GatherAlsaMessages& operator=(const GatherAlsaMessages&) = delete;

  // "ALSA function: message (error)", and how many more there were.
  std::string Summary() const {
    if (messages_.count == 0) return {};
    std::string text = "ALSA " + messages_.first;
    // With three messages the text is the first one followed by "(and 2 more ALSA messages)".
    if (messages_.count > 1) text += " (and " + std::to_string(messages_.count - 1) + " more ALSA messages)";
    return text;
  }

 private:
  AlsaMessages messages_;
  AlsaMessages* outer_;
};

// Outside a mixer open, and on other threads (the player's audio output
// uses alsa-lib too), a message is dropped: whoever failed says so itself.
extern "C" void GatherAlsaMessage(const char* /*file*/, int /*line*/, const char* function, int err,
                                  const char* fmt, ...) {
  AlsaMessages* gathering = t_gathering;
  if (!gathering) return;
  if (gathering->count < std::numeric_limits<int>::max()) ++gathering->count;
  // Only the first message is put into words; later ones just raise the count.
  if (gathering->count > 1) return;
  char message[512];
  va_list args;
  va_start(args, fmt);
  // Longer messages are cut to fit the buffer, and a missing format gives empty text.
  std::vsnprintf(message, sizeof message, fmt ? fmt : "", args);
  va_end(args);
  std::string text;
  if (function && *function) text += std::string(function) + ": ";
  text += message;
  if (err != 0) text += std::string(" (") + snd_strerror(err) + ")";
  gathering->first = std::move(text);
}

// Set before the first call into alsa-lib, so none of its messages reach
// stderr.
void RouteAlsaErrors() {
  // A function's static is initialised once even when several threads arrive together, so the
  // handler is set a single time.
  static const bool routed = [] {
    snd_lib_error_set_handler(GatherAlsaMessage);
    return true;
  }();
  (void)routed;
}

// Why the device did not open: alsa-lib's own words when it had any, else
// the error of the call that failed.
std::string OpenFailure(const std::string& device, const GatherAlsaMessages& messages, int err) {
  const std::string said = messages.Summary();
  return "the control device \"" + device + "\" does not open: " + (said.empty() ? snd_strerror(err) : said);
}

// Channels not named here, such as the centre and the woofer, take the right-hand value. ALSA's
// mono channel shares its number with front left, so it follows the left.
bool IsLeftChannel(snd_mixer_selem_channel_id_t channel) {
  return channel == SND_MIXER_SCHN_FRONT_LEFT || channel == SND_MIXER_SCHN_REAR_LEFT ||
         channel == SND_MIXER_SCHN_SIDE_LEFT;
}

// Owns the mixer handle and closes it when destroyed. Control ids are positions in elements_, so
// one kept across a Reload may lead to another element if the device's elements have changed.
class AlsaMixerBackend : public MixerBackend {
 public:
  // The mixer must already be attached, registered and loaded, because Collect walks the elements
  // it finds there.
  explicit AlsaMixerBackend(snd_mixer_t* mixer) : mixer_(mixer) { Collect(); }
  ~AlsaMixerBackend() override { snd_mixer_close(mixer_); }
  AlsaMixerBackend(const AlsaMixerBackend&) = delete;
  AlsaMixerBackend& operator=(const AlsaMixerBackend&) = delete;

  bool Reload() override {
    // Notices first, then every element afresh: another program's change
    // shows even where no notice came.
    snd_mixer_handle_events(mixer_);
    // This frees the mixer's elements, leaving every pointer in elements_ dangling until Collect
    // runs.
    snd_mixer_free(mixer_);
    const bool loaded = snd_mixer_load(mixer_) >= 0;
    // Needed after a failed load as well, to replace the old pointers with whatever the mixer
    // holds now.
    Collect();
    return loaded;
  }

  std::optional<MixerDeviceLine> Master() override {
    if (master_ < 0) return std::nullopt;
    MixerDeviceLine line = Describe(master_);
    line.ComponentType = mixerkind::Speakers;
    // Treble and bass are elements of their own in ALSA; here their volume ids are attached to the
    // master line, and left unset when there is no such element.
    if (treble_ >= 0) line.TrebleControl = VolumeId(treble_);
    if (bass_ >= 0) line.BassControl = VolumeId(bass_);
    return line;
  }

  int32_t SourceCount() override { return static_cast<int32_t>(sources_.size()); }

  std::optional<MixerDeviceLine> Source(int32_t k) override {
    if (k < 0 || k >= SourceCount()) return std::nullopt;
    // k counts among the sources, while e is the position among all elements, from which the ids
    // are made.
    const int e = sources_[static_cast<size_t>(k)];
    MixerDeviceLine line = Describe(e);
    line.ComponentType = ComponentTypeOfElement(elements_[static_cast<size_t>(e)].name);
    return line;
  }

  std::optional<std::vector<int32_t>> ReadControl(int32_t id) override {
    const Element* element = Find(id);
    if (!element) return std::nullopt;
    // Find lets through only remainders 1 and 2, so whatever is not a volume is a mute.
    return id % 4 == 1 ? ReadVolume(*element) : ReadMute(*element);
  }

  bool WriteControl(int32_t id, const std::vector<int32_t>& values) override {
    const Element* element = Find(id);
    if (!element || values.empty()) return false;
    // A mute takes only the first value, and anything but zero mutes.
    return id % 4 == 1 ? WriteVolume(*element, values) : WriteMute(*element, values[0] != 0);
  }

 private:
  // A playback element as found at the last load. elem belongs to the mixer, and min and max are
  // in the element's own units.
  struct Element {
    snd_mixer_elem_t* elem = nullptr;
    std::string name;
    long min = 0;
    long max = 0;
    bool mono = false;
    bool hasSwitch = false;
  };

  // Four numbers are set aside for each element: element 3 has volume 13 and mute 14. Dividing by
  // 4 gives the element back and the remainder tells the kind. No id is 0, so Find can refuse
  // zero.
  static int32_t VolumeId(int e) { return e * 4 + 1; }
  static int32_t MuteId(int e) { return e * 4 + 2; }

  // The elements of the last load, sorted into master, tone and sources.
  void Collect() {
    elements_.clear();
    sources_.clear();
    master_ = treble_ = bass_ = -1;
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer_); elem; elem = snd_mixer_elem_next(elem)) {
      // An element without a playback volume, such as a lone switch or a capture control, gets no
      // line at all.
      if (!snd_mixer_selem_has_playback_volume(elem)) continue;
      Element e;
      e.elem = elem;
      e.name = snd_mixer_selem_get_name(elem);
      snd_mixer_selem_get_playback_volume_range(elem, &e.min, &e.max);
      e.mono = snd_mixer_selem_is_playback_mono(elem);
      e.hasSwitch = snd_mixer_selem_has_playback_switch(elem);
      elements_.push_back(std::move(e));
    }
    const int count = static_cast<int>(elements_.size());
    auto has = [](const std::string& name, std::string_view word) {
      return text::ToLower(name).find(word) != std::string::npos;
    };
    for (int e = 0; e < count; ++e) {
      const std::string& name = elements_[static_cast<size_t>(e)].name;
      // Tone names are tested first, which keeps those elements from becoming the master. Only the
      // first treble and the first bass are kept; a further one is treated like any other element
      // below.
      if (has(name, "treble")) {
        if (treble_ < 0) treble_ = e;
      } else if (has(name, "bass")) {
        if (bass_ < 0) bass_ = e;
      } else if (master_ < 0 && text::IEquals(name, "Master")) {
        master_ = e;
      }
    }
    // Without an element called "Master" the first that is not a tone control stands in. For
    // "PCM", "Bass" and "Line" that makes PCM the master and leaves Line as the only source.
    for (int e = 0; e < count && master_ < 0; ++e)
      if (e != treble_ && e != bass_) master_ = e;
    for (int e = 0; e < count; ++e)
      if (e != master_ && e != treble_ && e != bass_) sources_.push_back(e);
  }

  MixerDeviceLine Describe(int e) const {
    const Element& element = elements_[static_cast<size_t>(e)];
    MixerDeviceLine line;
    line.Name = element.name;
    line.Channels = element.mono ? 1 : 2;
    line.VolumeControl = VolumeId(e);
    if (element.hasSwitch) line.MuteControl = MuteId(e);
    return line;
  }

  // Turns an id back into its element, or null when the index is past the end, the remainder is
  // neither kind, or a mute is asked of an element without a switch.
  const Element* Find(int32_t id) const {
    if (id <= 0) return nullptr;
    const size_t e = static_cast<size_t>(id / 4);
    if (e >= elements_.size()) return nullptr;
    const Element& element = elements_[e];
    if (id % 4 == 1) return &element;
    if (id % 4 == 2 && element.hasSwitch) return &element;
    return nullptr;
  }

  // (raw - min) x 65535 / (max - min), halves to even; none for an element
  // whose range is empty.
  static std::optional<int32_t> ToScale(const Element& element, long raw) {
    if (element.max <= element.min) return std::nullopt;
    const double span = static_cast<double>(element.max) - static_cast<double>(element.min);
    // With a range of 0 to 87, raw 44 gives 44 x 65535 / 87, about 33144.1, so 33144.
    return num::ToInt32((static_cast<double>(raw) - element.min) * kFullScale / span);
  }

  // The reverse of ToScale: over a range of 0 to 87, 33144 comes to 43.9998 and rounds back to 44,
  // so a value that was read can be written again without drifting.
  static std::optional<long> ToRaw(const Element& element, int32_t value) {
    if (element.max <= element.min) return std::nullopt;
    const double span = static_cast<double>(element.max) - static_cast<double>(element.min);
    auto offset = num::RoundHalfEven(static_cast<double>(value) * span / kFullScale);
    if (!offset) return std::nullopt;
    // Values off the scale end at the nearest limit: 70000 over 0 to 87 would be 93 and becomes
    // 87.
    const double raw = std::clamp(element.min + *offset, static_cast<double>(element.min),
                                  static_cast<double>(element.max));
    return static_cast<long>(raw);
  }

  std::optional<std::vector<int32_t>> ReadVolume(const Element& element) const {
    std::vector<int32_t> values;
    const snd_mixer_selem_channel_id_t channels[] = {SND_MIXER_SCHN_FRONT_LEFT, SND_MIXER_SCHN_FRONT_RIGHT};
    for (size_t c = 0; c < (element.mono ? 1u : 2u); ++c) {
      snd_mixer_selem_channel_id_t channel = channels[c];
      // An element without a front right channel is read at the left again, so a line described
      // with two channels still yields two values.
      if (!snd_mixer_selem_has_playback_channel(element.elem, channel)) channel = SND_MIXER_SCHN_FRONT_LEFT;
      long raw = 0;
      if (snd_mixer_selem_get_playback_volume(element.elem, channel, &raw) < 0) return std::nullopt;
      auto value = ToScale(element, raw);
      // One channel that cannot be converted voids the whole reading; a partial list is not
      // returned.
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    return values;
  }

  static std::optional<std::vector<int32_t>> ReadMute(const Element& element) {
    int on = 0;
    if (snd_mixer_selem_get_playback_switch(element.elem, SND_MIXER_SCHN_FRONT_LEFT, &on) < 0) return std::nullopt;
    // ALSA's switch is on while the element sounds, so mute is its opposite.
    return std::vector<int32_t>{on ? 0 : 1};
  }

  // One value sets every channel; two set the left-hand channels and the
  // others.
  static bool WriteVolume(const Element& element, const std::vector<int32_t>& values) {
    auto left = ToRaw(element, values[0]);
    auto right = ToRaw(element, values.size() > 1 ? values[1] : values[0]);
    if (!left || !right) return false;
    // Compared after conversion, so two slightly different values may meet here: over 0 to 87,
    // 33144 and 33200 are both 44. One call then sets all channels.
    if (*left == *right) return snd_mixer_selem_set_playback_volume_all(element.elem, *left) >= 0;
    bool written = true;
    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
      const auto channel = static_cast<snd_mixer_selem_channel_id_t>(c);
      if (!snd_mixer_selem_has_playback_channel(element.elem, channel)) continue;
      const long raw = IsLeftChannel(channel) ? *left : *right;
      // The call stands before "&& written", so the remaining channels are still set after one has
      // failed.
      written = snd_mixer_selem_set_playback_volume(element.elem, channel, raw) >= 0 && written;
    }
    return written;
  }

  static bool WriteMute(const Element& element, bool mute) {
    return snd_mixer_selem_set_playback_switch_all(element.elem, mute ? 0 : 1) >= 0;
  }

  snd_mixer_t* mixer_;
  std::vector<Element> elements_;
  int master_ = -1;
  int treble_ = -1;
  int bass_ = -1;
  std::vector<int> sources_;
};

}  // namespace

std::shared_ptr<MixerBackend> OpenAlsaMixer(const std::string& device, std::string* why) {
  RouteAlsaErrors();
  // Has to exist before the first mixer call and outlast the last one, since OpenFailure reads
  // what it gathered.
  const GatherAlsaMessages messages;
  snd_mixer_t* mixer = nullptr;
  int err = snd_mixer_open(&mixer, 0);
  if (err < 0) {
    if (why) *why = OpenFailure(device, messages, err);
    return nullptr;
  }
  // Stops at the first step that fails, with err holding its error. The simple element class must
  // be registered before the load, which is what creates the elements.
  if ((err = snd_mixer_attach(mixer, device.c_str())) < 0 || (err = snd_mixer_selem_register(mixer, nullptr, nullptr)) < 0 ||
      (err = snd_mixer_load(mixer)) < 0) {
    // No backend owns the handle yet, so it is closed here.
    snd_mixer_close(mixer);
    if (why) *why = OpenFailure(device, messages, err);
    return nullptr;
  }
  // From here on the backend owns the handle, and it is closed when the last shared pointer goes.
  return std::make_shared<AlsaMixerBackend>(mixer);
}

// Compares the first word without regard to case; a name without a space is used whole.
uint32_t ComponentTypeOfElement(const std::string& name) {
  // The first word decides: "Line Boost" is a line-in, "Front Line" is not.
  const std::string first = text::ToLower(name.substr(0, name.find(' ')));
  if (first == "pcm" || first == "wave") return mixerkind::WaveOut;
  if (first == "line") return mixerkind::LineIn;
  if (first == "cd") return mixerkind::CompactDisc;
  if (first == "synth" || first == "midi") return mixerkind::Synthesizer;
  if (first == "aux") return mixerkind::Auxiliary;
  if (first == "analog" || first == "video") return mixerkind::Analog;
  // Any other first word has no component type: "Front Line" is judged by "front" and ends here.
  return 0;
}

}  // namespace dw
