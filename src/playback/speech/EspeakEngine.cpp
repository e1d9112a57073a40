#include "playback/speech/EspeakEngine.h"

#include <mutex>

#include "platform/system/EspeakLibrary.h"
#include "playback/speech/SpeechText.h"
#include "playback/speech/WavBuffer.h"

namespace dw {
namespace {

// About 12 minutes at the engine's rate: far more than the longest text
// allowed takes, so only a fault of the engine reaches it.
constexpr size_t kSpeechPcmLimit = 32u * 1024 * 1024;

std::mutex g_espeakLock;
bool g_espeakStarted = false;  // under g_espeakLock

// Where the synthesis in progress puts its samples (under g_espeakLock).
struct SynthesisSink {
  std::string pcm;
  const std::atomic<bool>* stop = nullptr;
};
SynthesisSink* g_espeakSink = nullptr;

// Called by the engine with each chunk, on the thread that asked for the
// synthesis; a non-zero answer ends it.
int TakeEspeakChunk(short* samples, int count, espeak_EVENT*) {
  SynthesisSink* sink = g_espeakSink;
  if (!sink || sink->stop->load()) return 1;
  if (!samples || count <= 0) return 0;
  const size_t bytes = static_cast<size_t>(count) * sizeof(short);
  if (sink->pcm.size() + bytes > kSpeechPcmLimit) return 1;
  sink->pcm.append(reinterpret_cast<const char*>(samples), bytes);
  return 0;
}

std::string StatusText(const platform::EspeakLibrary& espeak, espeak_ng_STATUS status) {
  char text[256] = {};
  espeak.GetStatusCodeMessage(status, text, sizeof text);
  return text;
}

}  // namespace

std::optional<std::string> StartEspeakEngine(const std::string& dataPath) {
  const platform::EspeakLibrary* espeak = platform::Espeak();
  if (!espeak) return platform::EspeakLibraryError();
  std::lock_guard lock(g_espeakLock);
  if (g_espeakStarted) return std::nullopt;
  espeak->InitializePath(dataPath.empty() ? nullptr : dataPath.c_str());
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = espeak->Initialize(&context);
  if (context) espeak->ClearErrorContext(&context);
  if (status == ENS_OK) status = espeak->InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
  if (status != ENS_OK) {
    // A start that failed made no thread; ending it frees what it read, so
    // the next start begins afresh.
    espeak->Terminate();
    return "espeak-ng did not start: " + StatusText(*espeak, status);
  }
  espeak->SetSynthCallback(TakeEspeakChunk);
  g_espeakStarted = true;
  return std::nullopt;
}

bool SelectEspeakVoice(const std::string& name) {
  const platform::EspeakLibrary* espeak = platform::Espeak();
  std::lock_guard lock(g_espeakLock);
  return espeak && g_espeakStarted && espeak->SetVoiceByName(name.c_str()) == ENS_OK;
}

std::string SynthesizeWav(const std::string& utf8, const std::atomic<bool>& stop) {
  const platform::EspeakLibrary* espeak = platform::Espeak();
  if (IsBlankSpeech(utf8) || !espeak) return {};
  std::lock_guard lock(g_espeakLock);
  if (!g_espeakStarted) return {};
  SynthesisSink sink;
  sink.stop = &stop;
  g_espeakSink = &sink;
  // Plain text: no SSML or phoneme input, so a text cannot change how the
  // engine reads what follows it.
  const espeak_ng_STATUS status =
      espeak->Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  g_espeakSink = nullptr;
  if (stop.load() || sink.pcm.empty() || (status != ENS_OK && status != ENS_SPEECH_STOPPED)) return {};
  return MakeWav(sink.pcm, static_cast<uint32_t>(espeak->GetSampleRate()), 1);
}

}  // namespace dw
