// JPEG through libjpeg-turbo, each scan line written as 0xAARRGGBB straight
// into the picture's own surface. The library reports errors by calling a
// function that must not return; ours jumps back to the decoder, so a bad
// file fails the picture instead of ending the program.
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdint>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/pixels/DrawingMemory.h"
#include "platform/pictures/PictureFormats.h"

namespace dw::platform {
namespace {

// A progressive file may hold any number of scans, each of which walks the
// whole picture; real files have a dozen or so.
constexpr int kMostScans = 500;

struct ErrorJump {
  jpeg_error_mgr manager;  // first: the library sees only this
  std::jmp_buf back;
  bool outOfMemory = false;
  int lostData = 0;  // warnings that mean part of the picture was not read
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorJump*>(info->err);
  error->outOfMemory = info->err->msg_code == JERR_OUT_OF_MEMORY || info->err->msg_code == JERR_NO_BACKING_STORE;
  std::longjmp(error->back, 1);
}

// Warnings are counted, not printed: the loader logs one line for the file.
// Only those that mean lost picture data count (a premature end, corrupt
// entropy-coded data); stray bytes before a marker or an odd APPn segment
// leave the picture whole.
void CountLostData(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
      ++reinterpret_cast<ErrorJump*>(info->err)->lostData;
      break;
    default:
      break;
  }
}

void CountScans(j_common_ptr info) {
  auto* jpeg = reinterpret_cast<j_decompress_ptr>(info);
  if (jpeg->input_scan_number > kMostScans) ERREXIT(info, JERR_NOT_COMPILED);
}

// Everything that lives across the jump is plain data in here, so the jump
// skips no destructor.
struct Decoder {
  jpeg_decompress_struct jpeg;
  ErrorJump error;
  jpeg_progress_mgr progress;
};

// Blocks of the first component: a Huffman-coded file spends at least one
// bit on each (its DC code), in a progressive file too, whose AC bands may
// be coded in runs. A file with fewer bits after its first scan header
// cannot be whole; refused before the picture is allocated, it can claim no
// more than its size. Arithmetic coding can spend less than a bit on a
// block, so those files are bounded by the drawing budget only.
bool ScanCanHold(const jpeg_decompress_struct& jpeg) {
  if (jpeg.arith_code) return true;
  const jpeg_component_info& first = jpeg.comp_info[0];
  const uint64_t blocks = uint64_t{first.width_in_blocks} * first.height_in_blocks;
  return blocks <= uint64_t{jpeg.src->bytes_in_buffer} * 8;
}

// CMYK bytes (inverted, as an Adobe marker says they are stored) to opaque
// 0xFFRRGGBB, in place.
void CmykRow(uint32_t* row, int width, bool inverted) {
  auto* bytes = reinterpret_cast<uint8_t*>(row);
  for (int x = 0; x < width; ++x) {
    const uint8_t* p = bytes + 4 * x;
    const uint32_t k = inverted ? p[3] : 255u - p[3];
    auto channel = [&](uint8_t ink) { return ((inverted ? ink : 255u - ink) * k + 127) / 255; };
    row[x] = 0xFF000000u | (channel(p[0]) << 16) | (channel(p[1]) << 8) | channel(p[2]);
  }
}

PictureError Decode(Decoder& d, const uint8_t* data, std::size_t size, Surface& out, bool& tooSmall) {
  if (setjmp(d.error.back)) return d.error.outOfMemory ? PictureError::OutOfMemory : PictureError::InvalidPicture;
  jpeg_create_decompress(&d.jpeg);
  // The library's own buffers (a progressive file keeps every coefficient)
  // come out of what the drawing-memory budget has left.
  const std::size_t cap = DrawingMemoryCap(), used = DrawingMemoryInUse();
  d.jpeg.mem->max_memory_to_use = static_cast<long>(std::min<std::size_t>(used < cap ? cap - used : 0, LONG_MAX));
  d.progress.progress_monitor = CountScans;
  d.jpeg.progress = &d.progress;
  jpeg_mem_src(&d.jpeg, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d.jpeg, TRUE);
  // Print and photo tools save CMYK (or YCCK, which the library turns into
  // CMYK); those rows are turned into RGB here.
  const bool cmyk = d.jpeg.jpeg_color_space == JCS_CMYK || d.jpeg.jpeg_color_space == JCS_YCCK;
  d.jpeg.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;  // BGRA: 0xAARRGGBB words, alpha 255
  jpeg_calc_output_dimensions(&d.jpeg);
  if (!DrawingMemoryFits(SurfaceBytes(static_cast<int>(d.jpeg.output_width), static_cast<int>(d.jpeg.output_height))))
    return PictureError::OutOfMemory;
  if (!ScanCanHold(d.jpeg)) {
    tooSmall = true;
    return PictureError::InvalidPicture;
  }
  if (PictureError e = MakePictureSurface(d.jpeg.output_width, d.jpeg.output_height, out); e != PictureError::None)
    return e;
  jpeg_start_decompress(&d.jpeg);
  const bool inverted = d.jpeg.saw_Adobe_marker;
  while (d.jpeg.output_scanline < d.jpeg.output_height) {
    const int y = static_cast<int>(d.jpeg.output_scanline);
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out.Row(y));
    if (jpeg_read_scanlines(&d.jpeg, &row, 1) != 1) return PictureError::InvalidPicture;
    if (cmyk) CmykRow(out.Row(y), out.Width(), inverted);
  }
  jpeg_finish_decompress(&d.jpeg);
  return PictureError::None;
}

}  // namespace

// Every pixel of a JPEG is opaque, which is the same in both picture forms.
PictureError DecodeJpeg(const uint8_t* data, std::size_t size, PictureMode, Surface& out, bool& damaged,
                        bool& tooSmall) {
  Decoder d{};
  d.jpeg.err = jpeg_std_error(&d.error.manager);
  d.error.manager.error_exit = OnError;
  d.error.manager.emit_message = CountLostData;
  PictureError result = Decode(d, data, size, out, tooSmall);
  damaged = result == PictureError::None && d.error.lostData > 0;
  // Damaged arithmetic-coded data is not made into a picture far bigger
  // than what was read: a Huffman-coded file had its floor before decoding.
  if (damaged && d.jpeg.arith_code) {
    const jpeg_component_info& first = d.jpeg.comp_info[0];
    if (uint64_t{first.width_in_blocks} * first.height_in_blocks > uint64_t{size} * 8) {
      out = Surface();
      damaged = false;
      tooSmall = true;
      result = PictureError::InvalidPicture;
    }
  }
  jpeg_destroy_decompress(&d.jpeg);
  return result;
}

}  // namespace dw::platform
