// The broadcast code table's upper half, 0x80 to 0xFF, row by row.
#include "radio/RdsCharacters.h"

#include <array>

#include "shell/Text.h"

namespace dw {
namespace {

// 0 marks a code the table leaves unused.
constexpr std::array<char32_t, 128> kRdsUpperHalf = {
    // 0x80
    U'á', U'à', U'é', U'è', U'í', U'ì', U'ó', U'ò', U'ú', U'ù', U'Ñ', U'Ç', U'Ş', U'β', U'¡', U'Ĳ',
    // 0x90
    U'â', U'ä', U'ê', U'ë', U'î', U'ï', U'ô', U'ö', U'û', U'ü', U'ñ', U'ç', U'ş', U'ǧ', U'ı', U'ĳ',
    // 0xA0
    U'ª', U'α', U'©', U'‰', U'Ǧ', U'ě', U'ň', U'ő', U'π', U'€', U'£', U'$', U'←', U'↑', U'→', U'↓',
    // 0xB0
    U'º', U'¹', U'²', U'³', U'±', U'İ', U'ń', U'ű', U'µ', U'¿', U'÷', U'°', U'¼', U'½', U'¾', U'§',
    // 0xC0
    U'Á', U'À', U'É', U'È', U'Í', U'Ì', U'Ó', U'Ò', U'Ú', U'Ù', U'Ř', U'Č', U'Š', U'Ž', U'Đ', U'Ŀ',
    // 0xD0
    U'Â', U'Ä', U'Ê', U'Ë', U'Î', U'Ï', U'Ô', U'Ö', U'Û', U'Ü', U'ř', U'č', U'š', U'ž', U'đ', U'ŀ',
    // 0xE0
    U'Ã', U'Å', U'Æ', U'Œ', U'ŷ', U'Ý', U'Õ', U'Ø', U'Þ', U'Ŋ', U'Ŕ', U'Ć', U'Ś', U'Ź', U'Ŧ', U'ð',
    // 0xF0
    U'ã', U'å', U'æ', U'œ', U'ŵ', U'ý', U'õ', U'ø', U'þ', U'ŋ', U'ŕ', U'ć', U'ś', U'ź', U'ŧ', 0,
};

}  // namespace

std::string RdsCharacter(uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x7E) return std::string(1, static_cast<char>(byte));
  const char32_t cp = byte >= 0x80 ? kRdsUpperHalf[byte - 0x80] : 0;
  if (cp == 0) return " ";
  std::string out;
  text::AppendUtf8(out, cp);
  return out;
}

std::string RdsBytesToUtf8(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const uint8_t b : bytes) out += RdsCharacter(b);
  return out;
}

}  // namespace dw
