#pragma once
// Serial ports for the fuzz targets of readers behind a port: the port's
// device hands out the input's pieces (support/InputPieces.h), one read
// each, so that every cut of a line between two reads is tried.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/serial/CommPorts.h"
#include "FuzzApp.h"
#include "shell/App.h"
#include "support/InputPieces.h"
#include "support/PieceSerialDevice.h"

namespace dw::fuzz {

inline constexpr const char* kPiecesPrefix = "pieces:";

// Port `port` reads the pieces through its own queue; the port is then
// opened as the start-up opens it (the caller's job). Answers the queue.
inline std::shared_ptr<test::PieceFeed> FeedPort(int port, std::string_view input) {
  auto feed = std::make_shared<test::PieceFeed>();
  for (std::string_view piece : test::InputPieces(input)) feed->pieces.emplace_back(piece);
  const std::string prefix = kPiecesPrefix + std::to_string(port) + ":";
  AddSerialDeviceKind(prefix, test::PieceDeviceMaker(feed));
  app().shell.Variables.Set("comdevice" + std::to_string(port), prefix);
  return feed;
}

// A reader's buffer past its cap is a fault the fuzzer must report.
inline void CheckCap(size_t size, size_t cap) {
  if (size > cap) std::abort();
}

// Polls while the feeds hand out pieces and 12 polls more, one second of the
// fake clock each, so that a device gone silent is reopened after its 10 s
// too. Each poll takes a piece or 64 KiB of one: a run past 65,536 polls means
// a poll that took nothing, a fault of its own.
template <typename AllDone, typename PollOnce>
void PollUntilSilent(FuzzApp& fuzz, AllDone allDone, PollOnce pollOnce) {
  constexpr int kSilentPolls = 12;
  constexpr size_t kMostPolls = 1 << 16;
  size_t polls = 0;
  for (int silent = 0; silent < kSilentPolls; ++polls) {
    if (polls > kMostPolls) std::abort();
    if (allDone()) ++silent;
    pollOnce();
    fuzz.Clock().Advance(std::chrono::seconds(1));
  }
}

}  // namespace dw::fuzz
