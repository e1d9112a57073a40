// The car adapter's texts as the adapter program sends them ("car2pc;" and
// the head unit's lines) through the word's handler: the input cut into
// messages at bytes it chooses (support/InputPieces.h), the track number
// carried from one to the next as the heartbeat keeps it. Each line of a
// message queues at most one command, so the queue never outgrows the
// message.
#include <algorithm>
#include <cstdlib>

#include "FuzzApp.h"
#include "command/CommandQueue.h"
#include "command/words/Car2PCCommand.h"
#include "shell/App.h"
#include "shell/ScreenHandle.h"
#include "support/InputPieces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static dw::fuzz::FuzzApp fuzz{dw::fuzz::kCommandPart | dw::fuzz::kRadioPart | dw::fuzz::kShellPart |
                                dw::fuzz::kScreenPart};
  fuzz.Begin();
  dw::CommandQueue& queue = dw::app().command.CommandQueue;
  dw::app().radio.XMIsActive = size % 2 == 1;
  for (std::string_view message : dw::test::InputPieces(dw::fuzz::AsText(data, size))) {
    std::string cmd = "car2pc;" + std::string(message);
    const auto ends = std::count_if(cmd.begin(), cmd.end(), [](char c) { return c == '\r' || c == '\n'; });
    queue.Clear();
    bool repeat = false;
    (void)dw::Car2PCCommand(cmd, dw::ScreenHandle(), repeat);
    if (queue.Count() > static_cast<size_t>(ends) + 1) std::abort();
    for (size_t i = 0; i < queue.Count(); ++i) (void)queue.Item(i).size();
  }
  fuzz.End();
  return 0;
}
