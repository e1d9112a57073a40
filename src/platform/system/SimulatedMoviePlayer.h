#pragma once
// The movie player the program has on Linux: it plays nothing. It keeps the
// movie path, the size and the variables it is given, and passes on the
// commands that a test or the bus hands it as if the movie had sent them.
#include <map>
#include <string>

#include "platform/system/MoviePlayer.h"

namespace dw::platform {

class SimulatedMoviePlayer : public MoviePlayer {
 public:
  std::string Movie() const override { return movie_; }
  void SetMovie(const std::string& path) override { movie_ = path; }
  void SetVariable(const std::string& name, const std::string& value) override;
  void SetSize(int width, int height) override;

  // The value last set for name; "" when none was.
  std::string Variable(const std::string& name) const;
  long long SetVariableCalls() const { return setVariableCalls_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The movie "sends" a command: the host hears it as the movie's own.
  void SendCommand(const std::string& command, const std::string& args);

 private:
  std::string movie_;
  std::map<std::string, std::string> variables_;
  long long setVariableCalls_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// Makes SimulatedMoviePlayer known to the factory as kMoviePlayerName.
void RegisterSimulatedMoviePlayer(ObjectFactory& factory);

}  // namespace dw::platform
