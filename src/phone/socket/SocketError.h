#pragma once
// The error the socket class raises to its caller: a number (a Winsock code,
// 40006, or 6 for an overflow), the operation it comes from
// ("CSocket.SendData") and a description.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace dw {

inline constexpr int32_t kSocketErrOverflow = 6;
inline constexpr int32_t kSocketErrWrongState = 40006;

class SocketError : public std::runtime_error {
 public:
  SocketError(int32_t number, std::string source, std::string description)
      : std::runtime_error(description), number_(number), source_(std::move(source)),
        description_(std::move(description)) {}

  int32_t Number() const { return number_; }
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }
  // The same error, as raised again by an outer operation.
  SocketError WithSource(std::string source) const { return SocketError(number_, std::move(source), description_); }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

}  // namespace dw
