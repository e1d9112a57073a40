#pragma once
// Following a station to another of its frequencies: on every heartbeat
// tick while the tuner is powered the RDS decoder is read, the station's
// programme code and alternative frequencies are learned into its preset,
// and when reception gets poor (or another station is heard on the
// frequency) the alternatives are tried one by one, about a second each,
// until one carries the station.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dw {

// One tick's poll. Does nothing while a seek or a test runs (SeekBusy), so
// a tick that runs while a test waits leaves the test alone. The tests
// start only with "af" on, on the card family with RDS.
void PollRDS();

// A preset's programme code ("&HD3A") as the decoder reports codes: 16 bits,
// those from &H8000 on negative; "" and "&H0000" read 0 (unknown). Nothing
// for a text that is no "&H" code of at most 16 bits.
std::optional<int16_t> PresetCodeValue(std::string_view code);
// The frequencies a preset's extras list (",10330,10550"), in order: only
// fields that read as a whole frequency from 1 to 32767, at most the first
// 255 of them; skipped counts the fields that were not.
std::vector<int32_t> ExtrasFrequencies(std::string_view extras, size_t& skipped);

// Installs PollRDS and CheckTrafficAnnouncement into the heartbeat. Every
// loaded screen's heartbeat calls them; each counts one tick however many
// screens tick together.
void InstallRdsServices();

}  // namespace dw
