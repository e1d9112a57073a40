/*
 * Encodes a picture as an uncompressed 32-bit BMP in memory and saves it to disk. SaveBmp32 writes
 * the bytes to a temporary file and renames it over the target only after every write step
 * succeeded, so a failed save leaves an earlier file at that path intact.
 */
#include "platform/BmpWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace dw::platform {
namespace {
// Low byte first, as BMP requires: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
}  // namespace

std::vector<uint8_t> EncodeBmp32(ConstSurfaceView picture) {
  const uint32_t w = static_cast<uint32_t>(std::max(picture.Width(), 0));
  const uint32_t h = static_cast<uint32_t>(std::max(picture.Height(), 0));
  // Rows of 4-byte pixels already meet BMP's 4-byte row alignment, so no padding is counted: 2 by
  // 3 pixels take 24 bytes.
  const uint32_t imageBytes = w * 4 * h;
  std::vector<uint8_t> out;
  out.reserve(kBmpHeaderBytes + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, kBmpHeaderBytes + imageBytes);  // file size
  Put32(out, 0);                             // two reserved fields
  // Must equal the bytes pushed before the first pixel: 14 for the file header, 40 for the
  // information header and 4 for the colour entry, 58 in all.
  Put32(out, kBmpHeaderBytes);               // where the pixels start
  Put32(out, 40);                            // information header size
  Put32(out, w);
  Put32(out, h);  // positive: bottom row first
  Put16(out, 1);  // planes
  Put16(out, 32);
  Put32(out, 0);  // uncompressed
  Put32(out, imageBytes);
  for (int k = 0; k < 4; ++k) Put32(out, 0);  // resolution, colours used, important
  Put32(out, 0);                              // the one colour-table entry
  for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
    const uint32_t* row = picture.Row(y);
    for (uint32_t x = 0; x < w; ++x) Put32(out, row[x]);
  }
  return out;
}

bool SaveBmp32(const std::string& path, ConstSurfaceView picture) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec) || target.filename().empty()) return false;
  const std::vector<uint8_t> bytes = EncodeBmp32(picture);
  // In the target's own folder, so that the rename stays within one file system; the process id
  // keeps two processes apart.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The call stands before "&& ok" so that it runs even after a failed write; in the next line
  // this ensures the file gets closed.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = !fs::is_directory(target, ec) && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) fs::remove(temp, ec);
  return ok;
}

}  // namespace dw::platform
