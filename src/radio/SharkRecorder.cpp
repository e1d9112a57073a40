/*
 * Records from an ALSA capture device into a WAV file, driven by a repeating loop timer. Start
 * opens the device, creates the file and writes a header for no data, and only then builds the
 * object, which owns both from there on. Each Tick reads what the clock allows, appends it and now
 * and then brings the header's sizes up to date. Stop, a failure, the size limit and the
 * destructor all end in Close, and an fd_ below zero is the one sign that the recording is over.
 */
#include "radio/SharkRecorder.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"
#include "playback/speech/WavBuffer.h"
#include "shell/DebugLog.h"

namespace dw {
namespace {

// Two bytes for each 16-bit sample, so a stereo frame takes 4 bytes.
constexpr uint32_t kRecordingBytesPerFrame = SharkRecorder::kChannels * 2;
// How much sound the capture device holds: more than the read loop's gaps.
constexpr unsigned kCaptureLatencyUs = 500'000;
// The sizes in a WAV header are 32 bits wide: a recording ends before its
// data would pass them (about six hours at 48 kHz stereo).
constexpr uint64_t kMaxRecordingDataBytes = 0xFFFF'FFFFull - 36 - kRecordingBytesPerFrame;
// Unique names tried for one recording before giving up.
constexpr int kRecordingNameTries = 100;

std::string RecordingError(const std::string& what) { return "ERROR: Radio recording: " + what; }

// Written byte by byte, as WAV sizes are little-endian whatever the machine's own order.
void PutLittleEndian32(unsigned char* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

// written is kept up to date on failure too, so that Append can count the frames that did reach
// the file.
bool WriteAll(int fd, const void* bytes, size_t size, size_t* written) {
  const auto* p = static_cast<const char*>(bytes);
  *written = 0;
  while (*written < size) {
    const ssize_t n = ::write(fd, p + *written, size - *written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing sets no errno, yet the callers build their message from it.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    *written += static_cast<size_t>(n);
  }
  return true;
}

// A new file in folder named name.wav, or name-2.wav ... when that exists.
int CreateRecordingFile(const std::string& folder, const std::string& name, std::string* path) {
  for (int n = 1; n <= kRecordingNameTries; ++n) {
    *path = folder + "/" + name + (n == 1 ? "" : "-" + std::to_string(n)) + ".wav";
    // O_EXCL makes the test for an existing file and its creation one step, so another program's
    // file is never overwritten.
    const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a taken name is worth another try; any other error goes back at once with errno intact.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::unique_ptr<SharkRecorder> SharkRecorder::Start(platform::EventLoop& loop, const std::string& device,
                                                    const std::string& folder, const std::string& name) {
  snd_pcm_t* pcm = nullptr;
  int err = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
  if (err < 0) {
    WriteDebugLog(RecordingError("the capture device \"" + device + "\" cannot be opened: " + snd_strerror(err)));
    return nullptr;
  }
  // The 1 lets alsa-lib resample when the hardware lacks the wanted rate. The rate in force is
  // read back below, because the header and the frame limit depend on it.
  err = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, kChannels, kRate, 1,
                           kCaptureLatencyUs);
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (err >= 0) err = snd_pcm_get_params(pcm, &buffer, &period);
  unsigned rate = 0;
  if (err >= 0) {
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    err = snd_pcm_hw_params_current(pcm, params);
    int dir = 0;
    if (err >= 0) err = snd_pcm_hw_params_get_rate(params, &rate, &dir);
  }
  if (err < 0 || rate == 0 || period == 0) {
    // The calls can succeed and still leave a rate or period of 0; -EINVAL then stands in for the
    // missing error code.
    WriteDebugLog(RecordingError("the capture device \"" + device + "\" takes no 16-bit stereo sound: " +
                                 snd_strerror(err < 0 ? err : -EINVAL)));
    snd_pcm_close(pcm);
    return nullptr;
  }

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string path;
  const int fd = ec ? -1 : CreateRecordingFile(folder, name, &path);
  if (fd < 0) {
    WriteDebugLog(RecordingError("cannot create a file in " + folder + ": " +
                                 (ec ? ec.message() : std::string(std::strerror(errno)))));
    snd_pcm_close(pcm);
    return nullptr;
  }
  const std::string header = MakeWav("", rate, kChannels);
  size_t written = 0;
  if (!WriteAll(fd, header.data(), header.size(), &written)) {
    WriteDebugLog(RecordingError(path + ": " + std::strerror(errno)));
    ::close(fd);
    // Not even a header: nothing to keep.
    ::unlink(path.c_str());
    snd_pcm_close(pcm);
    return nullptr;
  }
  // Capture starts here, so sound already gathers in the device's buffer before the first Tick.
  snd_pcm_start(pcm);
  WriteDebugLog("Radio recording: " + path + " from \"" + device + "\" at " + std::to_string(rate) + " Hz");
  // The constructor is private, which rules out make_unique. From here the object closes pcm and
  // fd.
  return std::unique_ptr<SharkRecorder>(new SharkRecorder(loop, pcm, fd, std::move(path), rate, period));
}

// headerWritten_ copies started_, so started_ must stay declared first. The timer's callback holds
// a bare this, which works because the object owns the timer.
SharkRecorder::SharkRecorder(platform::EventLoop& loop, _snd_pcm* pcm, int fd, std::string path, uint32_t rate,
                             uint64_t period)
    : loop_(loop),
      pcm_(pcm),
      fd_(fd),
      path_(std::move(path)),
      rate_(rate),
      period_(period),
      timer_(std::make_unique<platform::Timer>(loop, kReadEveryMs, true)),
      started_(loop.Now()),
      headerWritten_(started_) {
  timer_->SetOnTimer([this] { Tick(); });
}

// What was written stays a valid file; the last moment's frames are not
// read, as the loop may be gone with the program.
SharkRecorder::~SharkRecorder() { Close(); }

void SharkRecorder::Stop() {
  if (!Running()) return;
  // A last read fetches what the device still holds. It can itself end the recording by a failure
  // or the size limit, which log their own line, hence the second Running test.
  Tick();
  if (Running()) WriteDebugLog("Radio recording: " + path_ + " ended, " + std::to_string(frames_ / rate_) + " s");
  Close();
}

uint64_t SharkRecorder::FramesAllowed() const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(loop_.Now() - started_).count();
  // The extra period leaves room for frames the device hands over slightly early. At 48,000 Hz
  // with a period of 4,800, after 100 ms due is 4,800 + 4,800 = 9,600; with 4,800 frames kept,
  // 4,800 more are allowed.
  const uint64_t due = uint64_t{rate_} * static_cast<uint64_t>(std::max<int64_t>(elapsed, 0)) / 1'000'000 + period_;
  return due > frames_ ? due - frames_ : 0;
}

void SharkRecorder::Tick() {
  if (!Running()) return;
  uint64_t allowed = FramesAllowed();
  std::vector<int16_t> chunk(static_cast<size_t>(period_) * kChannels);
  // Running is tested on each round because the steps inside can close the device.
  while (allowed > 0 && Running()) {
    const auto want = static_cast<snd_pcm_uframes_t>(std::min<uint64_t>(allowed, period_));
    const snd_pcm_sframes_t got = snd_pcm_readi(pcm_, chunk.data(), want);
    // Nothing is waiting at the moment; the next Tick goes on from here.
    if (got == -EAGAIN || got == 0) break;
    if (got == -EPIPE || got == -ESTRPIPE || got == -EINTR) {
      // An overrun: what the device lost is lost; it goes on from now.
      snd_pcm_recover(pcm_, static_cast<int>(got), 1);
      // snd_pcm_recover leaves the stream prepared but not running after an overrun, so capture
      // has to be started again.
      snd_pcm_start(pcm_);
      break;
    }
    if (got < 0) return Fail(std::string("the capture device failed: ") + snd_strerror(static_cast<int>(got)));
    const uint64_t bytes = static_cast<uint64_t>(got) * kRecordingBytesPerFrame;
    // Tested before the write, so the chunk that would pass the limit is left out whole and the
    // sizes still fit 32 bits.
    if (frames_ * kRecordingBytesPerFrame + bytes > kMaxRecordingDataBytes) {
      WriteDebugLog("Radio recording: " + path_ + " reached the largest size a WAV file holds: ended");
      return Close();
    }
    // Append has already logged the error and closed everything.
    if (!Append(chunk.data(), static_cast<size_t>(bytes))) return;
    allowed -= static_cast<uint64_t>(got);
  }
  if (Running() && loop_.Now() - headerWritten_ >= kHeaderEvery) {
    headerWritten_ = loop_.Now();
    if (!WriteHeaderSizes()) Fail(std::strerror(errno));
  }
}

bool SharkRecorder::Append(const void* bytes, size_t size) {
  size_t written = 0;
  const bool whole = WriteAll(fd_, bytes, size, &written);
  // Only whole frames count: 10 bytes written add 2 frames, and the 2 bytes left over are cut off
  // below.
  frames_ += written / kRecordingBytesPerFrame;
  if (whole) return true;
  // Saved first, since ftruncate may change errno before the message is made.
  const int err = errno;
  // A frame written in part is cut off, so the data holds whole frames.
  if (written % kRecordingBytesPerFrame != 0)
    (void)::ftruncate(fd_, static_cast<off_t>(kWavHeaderSize + frames_ * kRecordingBytesPerFrame));
  Fail(std::strerror(err));
  return false;
}

bool SharkRecorder::WriteHeaderSizes() {
  const auto data = static_cast<uint32_t>(frames_ * kRecordingBytesPerFrame);
  unsigned char riff[4], chunk[4];
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header adds 36 to the data:
  // 4,000 bytes of sound give 4,036.
  PutLittleEndian32(riff, data + 36);
  PutLittleEndian32(chunk, data);
  // pwrite leaves the file position alone, so the next chunk still lands at the end. The RIFF size
  // sits at byte 4 and the data size at byte 40.
  return ::pwrite(fd_, riff, 4, 4) == 4 && ::pwrite(fd_, chunk, 4, 40) == 4;
}

void SharkRecorder::Fail(const std::string& why) {
  WriteDebugLog(RecordingError(path_ + ": " + why + "; the recording ended with " + std::to_string(frames_ / rate_) +
                               " s kept"));
  Close();
}

void SharkRecorder::Close() {
  // Makes a second call harmless, as when the destructor runs after Stop.
  if (fd_ < 0) return;
  // Must come before the file is closed; it covers the frames added since the last regular update.
  WriteHeaderSizes();
  ::close(fd_);
  fd_ = -1;
  snd_pcm_close(pcm_);
  pcm_ = nullptr;
  // Close can run inside this timer's own callback, by way of Tick, so the timer is only switched
  // off here and goes with the object.
  timer_->SetEnabled(false);
}

}  // namespace dw
