#pragma once
// Small picture files written byte by byte, so tests need no fixture files:
// BMP (24-bit and palette), PNG (RGBA, stored deflate; or RGB/RGBA with
// chosen row filters, real deflate), GIF (4-colour, one transparent index)
// and ICO/CUR (bitmap images with AND masks, or PNG).
// Pixels are given as 0xAARRGGBB, rows top first.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace dw::test {

inline void Put8(std::string& s, uint32_t v) { s.push_back(static_cast<char>(v & 0xFF)); }
inline void Put16(std::string& s, uint32_t v) { Put8(s, v); Put8(s, v >> 8); }
inline void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF); Put16(s, v >> 16); }
inline void PutBe32(std::string& s, uint32_t v) { Put8(s, v >> 24); Put8(s, v >> 16); Put8(s, v >> 8); Put8(s, v); }

// A 40-byte bitmap information header.
inline std::string InfoHeader(int w, int h, int bpp, uint32_t compression = 0, uint32_t imageBytes = 0,
                              uint32_t coloursUsed = 0) {
  std::string s;
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(w));
  Put32(s, static_cast<uint32_t>(h));
  Put16(s, 1);
  Put16(s, static_cast<uint32_t>(bpp));
  Put32(s, compression);
  Put32(s, imageBytes);
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, coloursUsed);
  Put32(s, 0);
  return s;
}

// "BM", sizes and pixel offset in front of a header + palette + bits.
inline std::string BmpFile(const std::string& headerAndPalette, const std::string& bits) {
  std::string s = "BM";
  Put32(s, static_cast<uint32_t>(14 + headerAndPalette.size() + bits.size()));
  Put32(s, 0);
  Put32(s, static_cast<uint32_t>(14 + headerAndPalette.size()));
  return s + headerAndPalette + bits;
}

inline std::string Bmp24(const std::vector<uint32_t>& px, int w, int h) {
  std::string bits;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[static_cast<size_t>(y) * w + x];
      Put8(bits, p);
      Put8(bits, p >> 8);
      Put8(bits, p >> 16);
    }
    while (bits.size() % 4) Put8(bits, 0);
  }
  return BmpFile(InfoHeader(w, h, 24), bits);
}

inline std::string Palette(const std::vector<uint32_t>& colours) {
  std::string s;
  for (uint32_t c : colours) Put32(s, c & 0xFFFFFF);
  return s;
}

inline uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

inline std::string PngChunk(const std::string& type, const std::string& data) {
  std::string s;
  PutBe32(s, static_cast<uint32_t>(data.size()));
  s += type + data;
  PutBe32(s, Crc32(type + data));
  return s;
}

// RGBA PNG; the width and height written may differ from the pixels given
// (huge-header tests).
inline std::string Png(const std::vector<uint32_t>& px, int w, int h, uint32_t claimW = 0, uint32_t claimH = 0) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[static_cast<size_t>(y) * w + x];
      Put8(raw, p >> 16);
      Put8(raw, p >> 8);
      Put8(raw, p);
      Put8(raw, p >> 24);
    }
  }
  std::string z = "\x78\x01";
  for (size_t at = 0; at < raw.size() || at == 0;) {  // stored blocks
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    Put8(z, at + n >= raw.size() ? 1 : 0);
    Put16(z, static_cast<uint32_t>(n));
    Put16(z, static_cast<uint32_t>(~n & 0xFFFF));
    z += raw.substr(at, n);
    at += n;
    if (n == 0) break;
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(z, (b << 16) | a);
  std::string ihdr;
  PutBe32(ihdr, claimW ? claimW : static_cast<uint32_t>(w));
  PutBe32(ihdr, claimH ? claimH : static_cast<uint32_t>(h));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + PngChunk("IDAT", z) + PngChunk("IEND", "");
}

// The PNG encoder's prediction of a byte from its left (a), upper (b) and
// upper-left (c) neighbours under filter 0 to 4.
inline int PngPrediction(int filter, int a, int b, int c) {
  switch (filter) {
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: {
      const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
      return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    default: return 0;
  }
}

// The zlib stream of the rows of an 8-bit RGB (3 channels) or RGBA (4)
// picture, row y filtered with filters[y % filters.size()] (a value above 4
// is written as it is, for damaged-file tests).
inline std::string FilteredPngStream(const std::vector<uint32_t>& px, int w, int h, int channels,
                                     const std::vector<int>& filters) {
  const size_t rowBytes = static_cast<size_t>(w) * channels;
  std::vector<uint8_t> above(rowBytes, 0), row(rowBytes);
  std::string raw;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[static_cast<size_t>(y) * w + x];
      const uint8_t bytes[4] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                                static_cast<uint8_t>(p >> 24)};
      for (int k = 0; k < channels; ++k) row[static_cast<size_t>(x) * channels + k] = bytes[k];
    }
    const int filter = filters[static_cast<size_t>(y) % filters.size()];
    raw.push_back(static_cast<char>(filter));
    for (size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
      const int c = i >= static_cast<size_t>(channels) ? above[i - channels] : 0;
      raw.push_back(static_cast<char>(row[i] - PngPrediction(filter, a, above[i], c)));
    }
    above = row;
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  z.resize(size);
  return z;
}

// An 8-bit RGB or RGBA PNG around a zlib stream, cut into IDAT chunks of at
// most idatBytes; extra chunks go between the header and the image data.
inline std::string PngAround(const std::string& stream, int w, int h, int channels, size_t idatBytes = 1u << 20,
                             const std::string& extraChunks = "") {
  std::string ihdr;
  PutBe32(ihdr, static_cast<uint32_t>(w));
  PutBe32(ihdr, static_cast<uint32_t>(h));
  ihdr += std::string(channels == 3 ? "\x08\x02\x00\x00\x00" : "\x08\x06\x00\x00\x00", 5);
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + extraChunks;
  for (size_t at = 0; at < stream.size(); at += idatBytes) png += PngChunk("IDAT", stream.substr(at, idatBytes));
  return png + PngChunk("IEND", "");
}

// A GIF of up to four colours (0xRRGGBB); index `transparent` (or -1) is
// transparent. The LZW stream sends a clear code before every two pixels so
// that the code size stays at 3 bits.
// The frame of w x h at (left, top) on a screen of claimW x claimH (the
// frame's size when 0); indices in file order (pass by pass when interlaced).
struct GifFrame {
  int left = 0;
  int top = 0;
  bool interlaced = false;
  int background = 0;
};
inline std::string Gif(const std::vector<uint8_t>& indices, int w, int h, const std::vector<uint32_t>& colours,
                       int transparent, uint32_t claimW = 0, uint32_t claimH = 0, GifFrame frame = {}) {
  std::string s = "GIF89a";
  Put16(s, claimW ? claimW : static_cast<uint32_t>(w));
  Put16(s, claimH ? claimH : static_cast<uint32_t>(h));
  Put8(s, 0x81);  // global table of 4 entries
  Put8(s, static_cast<uint32_t>(frame.background));
  Put8(s, 0);
  for (int k = 0; k < 4; ++k) {
    const uint32_t c = k < static_cast<int>(colours.size()) ? colours[k] : 0;
    Put8(s, c >> 16);
    Put8(s, c >> 8);
    Put8(s, c);
  }
  if (transparent >= 0) {
    s += "\x21\xF9\x04";
    Put8(s, 1);
    Put16(s, 0);
    Put8(s, static_cast<uint32_t>(transparent));
    Put8(s, 0);
  }
  Put8(s, 0x2C);
  Put16(s, static_cast<uint32_t>(frame.left));
  Put16(s, static_cast<uint32_t>(frame.top));
  Put16(s, static_cast<uint32_t>(w));
  Put16(s, static_cast<uint32_t>(h));
  Put8(s, frame.interlaced ? 0x40 : 0);
  Put8(s, 2);  // minimum code size
  std::vector<int> codes;
  for (size_t k = 0; k < indices.size(); ++k) {
    if (k % 2 == 0) codes.push_back(4);
    codes.push_back(indices[k]);
  }
  codes.push_back(5);
  std::string data;
  uint32_t acc = 0;
  int bits = 0;
  for (int c : codes) {
    acc |= static_cast<uint32_t>(c) << bits;
    bits += 3;
    while (bits >= 8) {
      Put8(data, acc);
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits) Put8(data, acc);
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    Put8(s, static_cast<uint32_t>(n));
    s += data.substr(at, n);
  }
  Put8(s, 0);
  Put8(s, 0x3B);
  return s;
}

// One icon image as a bitmap: 32-bit colour rows (alpha as given) or 24-bit,
// then the AND mask (set bits transparent), both bottom row first.
inline std::string IconBitmap(const std::vector<uint32_t>& px, int w, int h, int bpp,
                              const std::vector<bool>& transparent) {
  std::string s = InfoHeader(w, h * 2, bpp);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[static_cast<size_t>(y) * w + x];
      Put8(s, p);
      Put8(s, p >> 8);
      Put8(s, p >> 16);
      if (bpp == 32) Put8(s, p >> 24);
    }
    while ((s.size() - 40) % 4) Put8(s, 0);
  }
  const int maskStride = ((w + 31) / 32) * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::string row(maskStride, '\0');
    for (int x = 0; x < w; ++x)
      if (transparent[static_cast<size_t>(y) * w + x]) row[x >> 3] = static_cast<char>(row[x >> 3] | (0x80 >> (x & 7)));
    s += row;
  }
  return s;
}

// An ICO (type 1) or CUR (type 2) file of the given images with their sizes.
inline std::string IconFile(int type, const std::vector<std::pair<std::pair<int, int>, std::string>>& images) {
  std::string s;
  Put16(s, 0);
  Put16(s, static_cast<uint32_t>(type));
  Put16(s, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const auto& [size, data] : images) {
    Put8(s, size.first & 0xFF);
    Put8(s, size.second & 0xFF);
    Put8(s, 0);
    Put8(s, 0);
    Put16(s, type == 2 ? 3 : 1);   // cursors: hot spot x
    Put16(s, type == 2 ? 4 : 32);  // cursors: hot spot y
    Put32(s, static_cast<uint32_t>(data.size()));
    Put32(s, offset);
    offset += static_cast<uint32_t>(data.size());
  }
  for (const auto& image : images) s += image.second;
  return s;
}

}  // namespace dw::test
