#pragma once
// The one error the tag readers raise: a number, the class it comes from and
// a description. Callers run the readers under the continue-on-error guard,
// which catches it like any other failure.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dw {

// Numbers of the errors the readers raise themselves (an open failure
// carries the system's own errno instead).
inline constexpr int32_t kTagErrArgument = 5;           // "Invalid procedure call or argument"
inline constexpr int32_t kTagErrOverflow = 6;           // "Overflow"
inline constexpr int32_t kTagErrSubscript = 9;          // "Subscript out of range"
inline constexpr int32_t kTagErrBadRecord = 63;         // "Bad record number"
inline constexpr int32_t kTagErrNotMp3 = -2147217407;   // 0x80041001 as a signed 32-bit value

class TagError : public std::runtime_error {
 public:
  // source is the class name; the program's name is put in front of it
  // ("dashwright.cMP3ID3v1").
  TagError(int32_t number, std::string_view className, std::string description);

  int32_t Number() const { return number_; }
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

// A TagError for a failed open: errno and its text.
TagError OpenError(int errnum, std::string_view className);

}  // namespace dw
