#pragma once
// Serial ports for the fuzz targets of readers behind a port: the port's
// device hands out the input's pieces (support/InputPieces.h), one read
// each, so that every cut of a line between two reads is tried.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/serial/CommPorts.h"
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

}  // namespace dw::fuzz
