#pragma once
// Picture files: BMP, PNG, JPEG, GIF, ICO and CUR, told apart by their first
// bytes. Every failure says what kind it was; nothing is allocated for a
// picture that would not fit the drawing-memory budget.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/pixels/Surface.h"

namespace dw::platform {

enum class PictureError {
  None,
  FileNotFound,
  InvalidPicture,  // not a picture we read, damaged, or a PNG in the plain mode
  OutOfMemory,     // the picture would not fit the drawing-memory budget
  InvalidArgument, // asked for a size of 0 or less
};

// The message text of a failure ("Invalid picture", ...); "" for None.
const char* PictureErrorText(PictureError error);

enum class PictureMode {
  // Plain pictures: every pixel opaque; transparent parts of GIF pictures and
  // icons come out in the key colour 0xFF00FF (half-transparent icon pixels
  // blended over it); a PNG is refused as an invalid picture.
  KeyColour,
  // Per-pixel alpha, premultiplied; a PNG keeps its alpha.
  Alpha,
};

struct PictureLoad {
  Surface picture;
  PictureError error = PictureError::None;
  // Decoded, but the file was cut short or damaged: what it lacked is filled
  // in (grey in a JPEG).
  bool damaged = false;
  // Refused: the file is too small to hold the size its header claims.
  bool tooSmall = false;
  // A "WARNING! " line naming the file (one not an ordinary file, damaged,
  // or too small for its size), which LoadPicture logs on the loop's thread.
  std::string warning;
  bool Ok() const { return error == PictureError::None; }
};

// A picture file bigger than this is refused as out of memory unread.
constexpr std::size_t kMaxPictureFileBytes = std::size_t{256} << 20;

// Only an ordinary file is read: a folder, FIFO or device named as a picture
// is an invalid picture at once, never waited on.
PictureLoad LoadPicture(const std::string& path, PictureMode mode);
// The same, always reading and decoding the file (a prefetch's worker calls
// it; LoadPicture first takes what a live prefetch decoded).
PictureLoad ReadPictureFile(const std::string& path, PictureMode mode);
PictureLoad DecodePicture(const uint8_t* data, std::size_t size, PictureMode mode);

// Turns a decoded picture (straight alpha) into the form of `mode`, in place.
void FinishPicture(Surface& picture, PictureMode mode);
// The same for one row, which decoders call while the row is still in the
// cache rather than walking the whole picture again.
void FinishRow(uint32_t* row, int width, PictureMode mode);

}  // namespace dw::platform
