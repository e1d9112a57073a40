#pragma once
// The one espeak-ng engine of the process, synthesising into memory
// (synchronous output: no sound device of its own). The engine keeps global
// state, so every call is made under one lock; only the speech worker's
// thread calls these.
//
// Started once and kept for the life of the process: this release of the
// engine hangs when it is ended a second time after a new start, so a
// restart of the program reuses the running engine.
#include <atomic>
#include <optional>
#include <string>

namespace dw {

// Starts the engine on its data folder ("" = the engine's own, or
// ESPEAK_DATA_PATH); nullopt when it runs, else why not. An engine that
// failed to start is tried again at the next call.
std::optional<std::string> StartEspeakEngine(const std::string& dataPath);

// Makes `name` the voice that speaks; false when the engine lacks it (its
// default voice then speaks).
bool SelectEspeakVoice(const std::string& name);

// The text spoken as a WAV file (16-bit mono at the engine's rate); "" when
// the text holds nothing to say or the engine is not started. `stop` is
// read while the engine works: set, it ends the synthesis within a chunk.
std::string SynthesizeWav(const std::string& utf8, const std::atomic<bool>& stop);

}  // namespace dw
