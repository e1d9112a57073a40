#pragma once
// A memory reader that answers what the test set, or fails.
#include <optional>

#include "platform/system/MemoryReader.h"

namespace dw::test {

class FakeMemoryReader : public platform::MemoryReader {
 public:
  explicit FakeMemoryReader(std::optional<platform::MemoryStatus> answer) : answer_(answer) {}
  std::optional<platform::MemoryStatus> Read() const override { return answer_; }

 private:
  std::optional<platform::MemoryStatus> answer_;
};

}  // namespace dw::test
