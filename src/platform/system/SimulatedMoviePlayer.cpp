/*
 * Stands in for a real player by recording what its host sets and relaying commands to the host's
 * OnFSCommand handler.
 */
#include "platform/system/SimulatedMoviePlayer.h"

#include <algorithm>
#include <memory>

namespace dw::platform {

void SimulatedMoviePlayer::SetVariable(const std::string& name, const std::string& value) {
  variables_[name] = value;
  // Setting the same value again counts too.
  ++setVariableCalls_;
}

void SimulatedMoviePlayer::SetSize(int width, int height) {
  // Negative sizes become 0: (-5, 40) is kept as 0 by 40.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

std::string SimulatedMoviePlayer::Variable(const std::string& name) const {
  // find, unlike [], adds no entry for an unknown name.
  auto it = variables_.find(name);
  return it == variables_.end() ? std::string() : it->second;
}

void SimulatedMoviePlayer::SendCommand(const std::string& command, const std::string& args) {
  // A copy: the host may replace this handler while it runs.
  if (auto handler = OnFSCommand) handler(command, args);
}

void RegisterSimulatedMoviePlayer(ObjectFactory& factory) {
  factory.Register(kMoviePlayerName, [] { return std::make_unique<SimulatedMoviePlayer>(); });
}

}  // namespace dw::platform
