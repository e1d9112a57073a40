#pragma once
// The connection to the mpv program playing video outside our window: JSON
// lines on its IPC socket, never waited for. Pump() (each timer tick) opens
// the socket when the player has made it, sends what is queued and reads
// what has come; Refresh() asks for the position, the length, the path and
// the title, whose answers the next pumps store. A peer that sends what is
// not an answer, a line over 64 KiB, or nothing for 1 s after a question is
// dropped: every value reads as unknown, one "WARNING! Video: " line a
// minute, and the next pump opens the socket again.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dw {

class MpvIpcPlayer {
 public:
  explicit MpvIpcPlayer(std::string socketPath);
  ~MpvIpcPlayer();
  MpvIpcPlayer(const MpvIpcPlayer&) = delete;
  MpvIpcPlayer& operator=(const MpvIpcPlayer&) = delete;

  static constexpr size_t kMaxLine = 64 * 1024;
  static constexpr int64_t kAnswerMs = 1000;
  static constexpr int64_t kWarnEveryMs = 60 * 1000;

  const std::string& SocketPath() const { return path_; }
  void Pump();
  // Asks for the values shown once the questions before are answered.
  void Refresh();
  // A command for the player; held (at most a few) until the socket opens.
  void Command(const std::vector<std::string>& args);
  // The socket is open and the player has answered on it.
  bool Ready() const { return fd_ >= 0 && answered_; }
  bool Connected() const { return fd_ >= 0; }
  // The last answers; none while unknown or not ready.
  std::optional<double> Number(const std::string& property) const;
  std::optional<std::string> Text(const std::string& property) const;
  // Closes the socket (the player quit, or a test is done).
  void Close();

 private:
  struct Question {
    std::string property;
    int64_t sentMs = 0;
  };
  struct Value {
    std::optional<double> number;
    std::optional<std::string> text;
  };

  bool Open();
  void Send(const std::string& line);
  void Flush();
  void Read();
  void Answer(std::string_view line);
  void Fail(const std::string& why);
  int64_t NowMs() const;

  std::string path_;
  int fd_ = -1;
  std::string in_;
  std::string out_;
  std::vector<std::vector<std::string>> held_;
  std::map<int64_t, Question> asked_;
  std::map<std::string, Value> values_;
  int64_t nextId_ = 1;
  bool answered_ = false;
  std::optional<int64_t> lastWarnMs_;
};

}  // namespace dw
