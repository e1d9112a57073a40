/*
 * Turns a tagged value into the bytes sent for it and bytes back into a value, and gives a value's
 * type code. The bytes carry neither type nor length, so the reading side must already know the
 * code. Read back whole under the code VarTypeOf gives, they yield the value that was sent.
 */
#include "phone/socket/SocketValue.h"

#include <cstring>
#include <type_traits>

namespace dw {
namespace {

// Machine order is little-endian on every target the program runs on.
template <typename T>
std::string RawBytes(const T& v) {
  std::string out(sizeof(T), '\0');
  std::memcpy(out.data(), &v, sizeof(T));
  return out;
}

template <typename T>
bool FromRaw(std::string_view bytes, T& v) {
  // Bytes beyond the type's size are ignored; memcpy lets the view start at an unaligned address.
  if (bytes.size() < sizeof(T)) return false;
  std::memcpy(&v, bytes.data(), sizeof(T));
  return true;
}

}  // namespace

int VarTypeOf(const SocketValue& value) {
  // Indexed by the variant's alternative, so the order must follow SocketValue's declaration: an
  // int32_t is alternative 2 and gives 3.
  static constexpr int codes[] = {0,        kVarInteger, kVarLong,    kVarSingle, kVarDouble,   kVarCurrency,
                                  kVarDate, kVarString,  kVarBoolean, kVarByte,   kVarByteArray};
  return codes[value.index()];
}

std::string SocketValueToBytes(const SocketValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return {};
        else if constexpr (std::is_same_v<T, std::string>) return v;
        else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) return std::string(v.begin(), v.end());
        else if constexpr (std::is_same_v<T, bool>) return RawBytes<int16_t>(v ? -1 : 0);
        else if constexpr (std::is_same_v<T, SocketCurrency>) return RawBytes(v.scaled);
        else if constexpr (std::is_same_v<T, SocketDate>) return RawBytes(v.value);
        else return RawBytes(v);
      },
      value);
}

void SocketValueFromBytes(std::string_view bytes, int varType, SocketValue& out) {
  switch (varType) {
    case kVarString:
      // A text value already there keeps its storage for the new bytes.
      if (auto* text = std::get_if<std::string>(&out)) text->assign(bytes);
      else out = std::string(bytes);
      return;
    case kVarByteArray: out = std::vector<uint8_t>(bytes.begin(), bytes.end()); return;
    case kVarByte: if (!bytes.empty()) out = static_cast<uint8_t>(bytes[0]); return;
    case kVarInteger: { int16_t v; if (FromRaw(bytes, v)) out = v; return; }
    // Any nonzero 16-bit value reads as true, not just -1.
    case kVarBoolean: { int16_t v; if (FromRaw(bytes, v)) out = v != 0; return; }
    case kVarLong: { int32_t v; if (FromRaw(bytes, v)) out = v; return; }
    case kVarSingle: { float v; if (FromRaw(bytes, v)) out = v; return; }
    case kVarDouble: { double v; if (FromRaw(bytes, v)) out = v; return; }
    case kVarCurrency: { int64_t v; if (FromRaw(bytes, v)) out = SocketCurrency{v}; return; }
    case kVarDate: { double v; if (FromRaw(bytes, v)) out = SocketDate{v}; return; }
    default: return;
  }
}

}  // namespace dw
