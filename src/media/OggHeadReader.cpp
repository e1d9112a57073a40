#include "media/OggHeadReader.h"

#include <utility>

#include "media/ByteReader.h"
#include "media/HeadBuffer.h"
#include "media/TagError.h"
#include "media/TagText.h"
#include "shell/Text.h"

namespace dw {
namespace {
constexpr std::string_view kOggReaderClass = "clsOGGHeadReader";
}  // namespace

uint32_t OggHeadReader::ToUTF16(std::string_view b) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[i])); };
  switch (b.size()) {
    case 1: return u(0);
    case 2: return (u(0) & 31) * 64 + (u(1) & 63);
    case 3: return (u(0) & 15) * 4096 + (u(1) & 63) * 64 + (u(2) & 63);
    default: return 0;
  }
}

std::string OggHeadReader::UTF8ToUniStr(std::string_view buffer, int64_t first, int64_t top) {
  if (top <= 0 || first < 0 || top < first || static_cast<uint64_t>(first) >= buffer.size()) return {};
  const std::string_view value =
      buffer.substr(static_cast<size_t>(first), static_cast<size_t>(top - first + 1));  // cut at the end
  std::string out;
  size_t i = 0;
  while (i < value.size()) {
    const size_t start = i;
    if (text::DecodeUtf8At(value, i) && i - start <= 3) {
      text::AppendUtf8(out, ToUTF16(value.substr(start, i - start)));
    } else if (i - start == 4) {
      out.append(value.substr(start, 4));  // beyond the 16-bit plane: already whole UTF-8
    } else {
      out += tagtext::SingleByte(value.substr(start, 1));
      i = start + 1;
    }
  }
  return out;
}

void OggHeadReader::Get_OGG_Header(const std::string& strFileName) {
  Artist.clear(), Album.clear(), Title.clear(), Genre.clear(), Year.clear(), Track.clear();
  const auto buffer = ReadHeadBuffer(strFileName);
  if (!buffer) return;
  const ByteReader head(*buffer);
  // Keys are found without regard to case in a lower-case copy, which the
  // library's fast search can then scan.
  std::string folded = *buffer;
  for (char& ch : folded) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch);
  const ByteReader search(folded);
  if (search.Find("title=") == ByteReader::npos) return;

  const std::pair<std::string_view, std::string*> keys[] = {
      {"title=", &Title}, {"artist=", &Artist},     {"album=", &Album},
      {"genre=", &Genre}, {"tracknumber=", &Track}, {"date=", &Year}};
  for (const auto& [key, target] : keys) {
    const size_t at = search.Find(key);
    if (at == ByteReader::npos) continue;
    // The comment's length stands in the four bytes before its key; a key
    // too near the start has none.
    if (at < 4) continue;
    const auto length = static_cast<int32_t>(*head.U32LE(at - 4));
    const int64_t top = static_cast<int64_t>(at) + length - 1;  // last byte of the comment
    if (top >= static_cast<int64_t>(head.Size()))
      throw TagError(kTagErrSubscript, kOggReaderClass,
                     "Subscript out of range: the Ogg comment " + std::string(key) + " of " + strFileName +
                         " runs past the first 5001 bytes");
    *target = UTF8ToUniStr(*buffer, static_cast<int64_t>(at + key.size()), top);
  }
}

}  // namespace dw
