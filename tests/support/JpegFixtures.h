#pragma once
// JPEG files made by libjpeg for picture tests.
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace dw::test {

// A w x h JPEG, red in its top half and blue below, of good quality.
inline std::string EncodeJpeg(int w, int h) {
  jpeg_compress_struct c{};
  jpeg_error_mgr error{};
  c.err = jpeg_std_error(&error);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  while (c.next_scanline < c.image_height) {
    const bool top = c.next_scanline < c.image_height / 2;
    for (int x = 0; x < w; ++x) {
      row[static_cast<size_t>(x) * 3] = top ? 255 : 0;
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(x * 255 / w);  // some detail to code
      row[static_cast<size_t>(x) * 3 + 2] = top ? 0 : 255;
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

// A real 64 x 64 JPEG whose frame header says side x side, cut 200 bytes
// into its scan.
inline std::string CutJpegClaiming(unsigned side) {
  std::string jpeg = EncodeJpeg(64, 64);
  const std::string size{static_cast<char>(side >> 8), static_cast<char>(side & 0xFF)};
  jpeg.replace(jpeg.find("\xFF\xC0") + 5, 4, size + size);
  jpeg.resize(jpeg.find("\xFF\xDA") + 200);
  return jpeg;
}

}  // namespace dw::test
