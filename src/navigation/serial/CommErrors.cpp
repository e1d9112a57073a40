/*
 * Records the last communication error as code, source and system text; the extended form adds the
 * port's error flags to that text.
 */
#include "navigation/serial/CommErrors.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "navigation/serial/CommPorts.h"
#include "shell/Text.h"

namespace dw {
namespace {

constexpr size_t kErrorTextLimit = 255;

// strerror_r in either of its two forms.
[[maybe_unused]] const char* ErrorTextOf(const char* text, const char*) { return text; }
// The int form reports a status and fills the buffer, while the other returns the text itself,
// which may lie outside the buffer; overload resolution picks the match.
[[maybe_unused]] const char* ErrorTextOf(int rc, const char* buffer) { return rc == 0 ? buffer : ""; }

}  // namespace

std::string GetSystemErrorText(int32_t code) {
  std::array<char, kErrorTextLimit + 1> buffer{};
  const char* message = ErrorTextOf(::strerror_r(code, buffer.data(), buffer.size()), buffer.data());
  const std::string_view text(message, ::strnlen(message, kErrorTextLimit));
  return std::string(text::TrimSpaces(text));
}

int32_t SetCommError(const std::string& source, int32_t code) {
  CommLastError() = {code, source, GetSystemErrorText(code)};
  return code;
}

int32_t SetCommErrorEx(const std::string& source, int32_t code, CommPortState& port) {
  // Must come first: it replaces the whole record, and the flags are appended to its text.
  SetCommError(source, code);
  // Without a device the flags read 0.
  const uint32_t flags = port.Device ? port.Device->TakeErrorFlags() : 0;
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", flags);
  CommLastError().ErrorText += std::string("  COMM Error Flags = ") + hex;
  return code;
}

}  // namespace dw
