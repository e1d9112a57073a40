#pragma once
// A mixer device for tests that goes through alsa-lib like a sound card but
// keeps its controls in a file: the test ALSA control plug-in (built beside
// the tests) under the device name "dwtest", in an ALSA configuration of
// the test's own. Every other test runs with a configuration that defines
// no device (AlsaIsolation.cpp), so no test reaches the machine's card.
#include <alsa/asoundlib.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace dw::test {

inline constexpr const char* kNoSoundCardConfig = DW_SOURCE_DIR "/tests/fixtures/alsa/none.conf";

class AlsaTestDevice {
 public:
  // Master, PCM, Line and CD (raw 0 to 31, stereo, each with a playback
  // switch) and the bass and treble tone controls (0 to 15).
  static std::string StandardControls() {
    return "Master Playback Volume\tint\t0\t31\t20\t20\n"
           "Master Playback Switch\tbool\t0\t1\t1\t1\n"
           "PCM Playback Volume\tint\t0\t31\t31\t31\n"
           "PCM Playback Switch\tbool\t0\t1\t1\t1\n"
           "Line Playback Volume\tint\t0\t31\t10\t10\n"
           "Line Playback Switch\tbool\t0\t1\t0\t0\n"
           "CD Playback Volume\tint\t0\t31\t0\t0\n"
           "CD Playback Switch\tbool\t0\t1\t1\t1\n"
           "Tone Control - Bass\tint\t0\t15\t7\n"
           "Tone Control - Treble\tint\t0\t15\t8\n";
  }

  explicit AlsaTestDevice(const std::string& controls = StandardControls()) {
    SetControls(controls);
    dir.Write("asound.conf", std::string("ctl_type.dwfake { lib \"") + DW_ALSA_FAKE_CTL + "\" }\n" +
                                 "ctl.dwtest { type dwfake state \"" + dir / "mixer.state" + "\" }\n");
    Use(std::string("/usr/share/alsa/alsa.conf:") + (dir / "asound.conf"));
  }
  ~AlsaTestDevice() { Use(kNoSoundCardConfig); }
  AlsaTestDevice(const AlsaTestDevice&) = delete;
  AlsaTestDevice& operator=(const AlsaTestDevice&) = delete;

  // Rewrites the device's controls, as another program changing the mixer.
  void SetControls(const std::string& controls) { dir.Write("mixer.state", controls); }
  std::string Controls() const { return dir.Read("mixer.state"); }

  // The raw values of one control as the device holds them now.
  std::vector<long> Values(const std::string& control) const {
    std::istringstream lines(Controls());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(control + "\t", 0) != 0) continue;
      std::istringstream fields(line.substr(control.size() + 1));
      std::string kind, field;
      long min = 0, max = 0;
      fields >> kind >> min >> max;
      std::vector<long> values;
      for (long v = 0; fields >> v;) values.push_back(v);
      return values;
    }
    return {};
  }

  TempDir dir;

 private:
  // alsa-lib reads its configuration once: it is let go so the next use
  // reads the new one.
  static void Use(const std::string& config) {
    ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    snd_config_update_free_global();
  }
};

}  // namespace dw::test
