/*
 * Turns the bytes of a picture file into a Surface in the pixel form the caller asks for, or into
 * an error that says what kind of failure it was. LoadPicture takes a prefetched result when there
 * is one and otherwise calls ReadPictureFile, which reads the whole file and passes it to
 * DecodePicture, where the leading bytes choose the decoder. Warnings travel as text inside the
 * result, so a worker thread can do the reading while LoadPicture does the logging.
 * MakePictureSurface, FinishRow and FinishPicture serve the decoders.
 */
#include "platform/pictures/Picture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <limits>
#include <vector>

#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PicturePrefetch.h"
#include "platform/pixels/PixelMath.h"
#include "platform/system/Log.h"
#include "platform/system/RegularFile.h"

namespace dw::platform {

const char* PictureErrorText(PictureError error) {
  switch (error) {
    case PictureError::None: return "";
    case PictureError::FileNotFound: return "File not found";
    case PictureError::InvalidPicture: return "Invalid picture";
    case PictureError::OutOfMemory: return "Out of memory";
    case PictureError::InvalidArgument: return "Invalid procedure call or argument";
  }
  return "";
}

PictureError MakePictureSurface(int64_t width, int64_t height, Surface& out, bool cleared) {
  if (width <= 0 || height <= 0) return PictureError::InvalidPicture;
  // A quarter of the int32 range, 536870911, so that a row of four-byte pixels (2147483644 bytes)
  // still fits an int32. It also means the casts to int below lose nothing.
  constexpr int64_t kMaxSide = std::numeric_limits<int32_t>::max() / 4;
  if (width > kMaxSide || height > kMaxSide) return PictureError::OutOfMemory;
  if (!DrawingMemoryFits(SurfaceBytes(static_cast<int>(width), static_cast<int>(height))))
    return PictureError::OutOfMemory;
  // Fitting the budget does not promise that the allocator has the memory, so a failed allocation
  // becomes the same error as a picture over the budget.
  try {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    out = cleared ? Surface(w, h) : Surface(w, h, Surface::Unfilled{});
  } catch (const std::bad_alloc&) {
    return PictureError::OutOfMemory;
  }
  return PictureError::None;
}

// Takes straight alpha and must run once per row: in Alpha mode a second run would scale the
// colours again, 0x80FF0000 becoming 0x80800000 and then 0x80400000.
void FinishRow(uint32_t* p, int width, PictureMode mode) {
  const uint32_t key = ArgbFromColour(0xFF00FF);
  for (int x = 0; x < width; ++x) {
    const uint32_t a = p[x] >> 24;
    if (a == 255) continue;  // opaque pixels are the same in both forms
    if (mode == PictureMode::Alpha) {
      p[x] = Premultiply(p[x]);
    } else if (a == 0) {
      // The exact key, whatever colour the clear pixel carried underneath.
      p[x] = key;
    } else {
      // Drawn over the key-colour background, as a picture box shows it.
      p[x] = Over(Premultiply(p[x]), key);
    }
  }
}

void FinishPicture(Surface& picture, PictureMode mode) {
  for (int y = 0; y < picture.Height(); ++y) FinishRow(picture.Row(y), picture.Width(), mode);
}

namespace {
enum class Format { Unknown, Bmp, Png, Jpeg, Gif, Icon };

// Each test checks the length before it touches a byte, so an empty or very short buffer ends as
// Unknown.
Format Sniff(const uint8_t* d, std::size_t n) {
  if (n >= 2 && d[0] == 'B' && d[1] == 'M') return Format::Bmp;
  if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::Png;
  if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Format::Jpeg;
  if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) return Format::Gif;
  // Two little-endian words: a zero, then 1 for an icon or 2 for a cursor.
  if (n >= 6 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0) return Format::Icon;
  return Format::Unknown;
}
}  // namespace

PictureLoad DecodePicture(const uint8_t* data, std::size_t size, PictureMode mode) {
  PictureLoad result;
  switch (Sniff(data, size)) {
    case Format::Unknown:
      result.error = PictureError::InvalidPicture;
      break;
    case Format::Png:
      // In KeyColour mode the refusal comes before any decoding, so tooSmall stays false and no
      // warning follows.
      result.error = mode == PictureMode::KeyColour ? PictureError::InvalidPicture
                                                    : DecodePng(data, size, mode, result.picture, &result.tooSmall);
      break;
    case Format::Jpeg:
      result.error = DecodeJpeg(data, size, mode, result.picture, result.damaged, result.tooSmall);
      break;
    case Format::Gif:
      result.error = DecodeGif(data, size, mode, result.picture, result.tooSmall);
      break;
    case Format::Bmp:
      result.error = DecodeBmp(data, size, result.picture, &result.tooSmall);
      // DecodeBmp takes no mode and gives straight alpha, so the conversion happens here; the
      // decoders given a mode have done it already.
      if (result.Ok()) FinishPicture(result.picture, mode);
      break;
    case Format::Icon:
      result.error = DecodeIcon(data, size, mode, result.picture);
      break;
  }
  // A decoder can fail after it has made and partly written the surface; dropping it keeps half a
  // picture from the caller.
  if (!result.Ok()) result.picture = Surface();
  return result;
}

namespace {

// A picture is loaded again at every redraw of what shows it (a cover at
// each song change): a line about its contents (damaged, too small for its
// size), which the same bytes give again, is logged the first time only.
// The last few such lines are remembered, with the form they were loaded in.
bool FirstTimeWarned(const std::string& warning, PictureMode mode) {
  constexpr std::size_t kRemembered = 64;
  static std::mutex lock;
  static std::deque<std::string> recent;
  // The prefix keeps the two modes apart, so one file loaded in both is logged once for each.
  const std::string key = (mode == PictureMode::Alpha ? "a" : "k") + warning;
  const std::lock_guard<std::mutex> held(lock);
  if (std::find(recent.begin(), recent.end(), key) != recent.end()) return false;
  // The oldest line goes first, and a repeat does not renew its place: a line can be logged again
  // once 64 newer ones have pushed it out.
  if (recent.size() == kRemembered) recent.pop_front();
  recent.push_back(key);
  return true;
}

}  // namespace

PictureLoad LoadPicture(const std::string& path, PictureMode mode) {
  std::optional<PictureLoad> prefetched = TakePrefetched(path, mode);
  // A prefetch that failed comes back empty, so the file is read again here and the error and
  // warning are those of this second read.
  PictureLoad load = prefetched ? std::move(*prefetched) : ReadPictureFile(path, mode);
  // Logged here, on the loop's thread, whichever thread read it.
  const bool aboutContents = load.damaged || load.tooSmall;
  // The order of the tests matters: only lines about contents reach FirstTimeWarned and its
  // memory, while one about a file that is not ordinary is logged at every load.
  if (!load.warning.empty() && (!aboutContents || FirstTimeWarned(load.warning, mode))) WritePlatformLog(load.warning);
  return load;
}

PictureLoad ReadPictureFile(const std::string& path, PictureMode mode) {
  PictureLoad result;
  const RegularFile file(path);
  if (!file.IsOpen()) {
    result.error = file.GetStatus() == RegularFile::Status::Missing ? PictureError::FileNotFound
                                                                    : PictureError::InvalidPicture;
    // A folder is a common slip of a skin; a FIFO or device is worth a line.
    if (file.GetStatus() == RegularFile::Status::NotRegular && file.OpenErrno() != EISDIR)
      result.warning = "WARNING! LoadPicture: " + path + " is not an ordinary file";
    return result;
  }
  // Tested before the read, which holds the whole file in memory; a file of exactly the limit
  // still passes.
  if (file.Size() > kMaxPictureFileBytes) {
    result.error = PictureError::OutOfMemory;
    return result;
  }
  const std::string bytes = file.ReadAt(0, static_cast<std::size_t>(file.Size()));
  // A short read, as when the file shrinks meanwhile, is refused here rather than decoded in part.
  if (bytes.size() != file.Size()) {
    result.error = PictureError::InvalidPicture;
    return result;
  }
  // This replaces the whole result, so the warnings can only be written after it.
  result = DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), mode);
  if (result.damaged)
    result.warning = "WARNING! LoadPicture: " + path + " is cut short or damaged; the missing part is drawn grey";
  if (result.tooSmall)
    result.warning = "WARNING! LoadPicture: " + path + " is too small to hold the size its header claims; not drawn";
  return result;
}
}  // namespace dw::platform
