#include "media/TagError.h"

#include <cstring>

namespace dw {
namespace {
// The program's executable name, which error sources begin with.
constexpr std::string_view kProgramName = "dashwright";
}  // namespace

TagError::TagError(int32_t number, std::string_view className, std::string description)
    : std::runtime_error(description),
      number_(number),
      source_(std::string(kProgramName) + "." + std::string(className)),
      description_(std::move(description)) {}

TagError OpenError(int errnum, std::string_view className) {
  return TagError(errnum, className, std::strerror(errnum));
}

}  // namespace dw
