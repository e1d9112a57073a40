#pragma once
// A movie player embedded in a control: what the Flash host of a screen
// needs of it. The player keeps the movie it was given and the variables
// passed into the movie, and tells its host when the movie sends it a
// command. There is no movie player on Linux; the factory makes the
// simulated one (SimulatedMoviePlayer) under kMoviePlayerName, and a real
// player would take its place there.
#include <functional>
#include <string>

#include "platform/system/ObjectFactory.h"

namespace dw::platform {

inline constexpr const char* kMoviePlayerName = "ShockwaveFlashObjectsCtl.ShockwaveFlash";

class MoviePlayer : public Object {
 public:
  // The movie file the player holds; "" when it holds none.
  virtual std::string Movie() const = 0;
  virtual void SetMovie(const std::string& path) = 0;
  // Sets a variable of the movie.
  virtual void SetVariable(const std::string& name, const std::string& value) = 0;
  virtual void SetSize(int width, int height) = 0;

  // The movie sent its host a command with its arguments.
  std::function<void(const std::string& command, const std::string& args)> OnFSCommand;
};

}  // namespace dw::platform
