// JPEG through libjpeg-turbo, each scan line written as 0xAARRGGBB straight
// into the picture's own surface. The library reports errors by calling a
// function that must not return; ours jumps back to the decoder, so a bad
// file fails the picture instead of ending the program.
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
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
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorJump*>(info->err);
  error->outOfMemory = info->err->msg_code == JERR_OUT_OF_MEMORY || info->err->msg_code == JERR_NO_BACKING_STORE;
  std::longjmp(error->back, 1);
}
// Warnings (a damaged tail, say) are counted by the library, not printed:
// the loader logs one line for the file.
void NoMessage(j_common_ptr) {}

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

PictureError Decode(Decoder& d, const uint8_t* data, std::size_t size, Surface& out) {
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
  d.jpeg.out_color_space = JCS_EXT_BGRA;  // 0xAARRGGBB words, alpha 255
  jpeg_calc_output_dimensions(&d.jpeg);
  if (!DrawingMemoryFits(SurfaceBytes(static_cast<int>(d.jpeg.output_width), static_cast<int>(d.jpeg.output_height))))
    return PictureError::OutOfMemory;
  if (PictureError e = MakePictureSurface(d.jpeg.output_width, d.jpeg.output_height, out); e != PictureError::None)
    return e;
  jpeg_start_decompress(&d.jpeg);
  while (d.jpeg.output_scanline < d.jpeg.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out.Row(static_cast<int>(d.jpeg.output_scanline)));
    if (jpeg_read_scanlines(&d.jpeg, &row, 1) != 1) return PictureError::InvalidPicture;
  }
  jpeg_finish_decompress(&d.jpeg);
  return PictureError::None;
}

}  // namespace

// Every pixel of a JPEG is opaque, which is the same in both picture forms.
PictureError DecodeJpeg(const uint8_t* data, std::size_t size, PictureMode, Surface& out, bool& damaged) {
  Decoder d{};
  d.jpeg.err = jpeg_std_error(&d.error.manager);
  d.error.manager.error_exit = OnError;
  d.error.manager.output_message = NoMessage;
  const PictureError result = Decode(d, data, size, out);
  damaged = result == PictureError::None && d.error.manager.num_warnings > 0;
  jpeg_destroy_decompress(&d.jpeg);
  return result;
}

}  // namespace dw::platform
