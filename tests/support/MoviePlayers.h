#pragma once
// What a movie control's simulated player was given, for tests that check
// the variables the screens pass to their movies.
#include <gtest/gtest.h>

#include <string>

#include "draw/Flash.h"
#include "platform/system/SimulatedMoviePlayer.h"

namespace dw::test {

// The movie's simulated player; the test fails when it has another or none.
inline platform::SimulatedMoviePlayer& PlayerOf(const Flash& movie) {
  auto* player = dynamic_cast<platform::SimulatedMoviePlayer*>(movie.Player());
  if (!player) {
    ADD_FAILURE() << "movie " << movie.Index() << " has no simulated player";
    static platform::SimulatedMoviePlayer none;
    return none;
  }
  return *player;
}

// The value last set for name on the movie; "" when none was.
inline std::string MovieVar(const Flash& movie, const std::string& name) { return PlayerOf(movie).Variable(name); }
inline long long SetVarCalls(const Flash& movie) { return PlayerOf(movie).SetVariableCalls(); }

}  // namespace dw::test
