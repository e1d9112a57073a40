#pragma once
// The tagged values the socket class sends and delivers, one alternative per
// OLE Automation VARTYPE code it knows. Numbers go on the wire in
// little-endian order; text goes as its UTF-8 bytes, unchanged.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dw {

// Currency: a 64-bit integer scaled by 10000.
struct SocketCurrency {
  int64_t scaled = 0;
  bool operator==(const SocketCurrency&) const = default;
};
// A date, as the double it is stored in.
struct SocketDate {
  double value = 0;
  bool operator==(const SocketDate&) const = default;
};

// std::monostate stands for every type the class does not convert.
using SocketValue = std::variant<std::monostate, int16_t, int32_t, float, double, SocketCurrency, SocketDate,
                                 std::string, bool, uint8_t, std::vector<uint8_t>>;

enum SocketVarType : int {
  kVarInteger = 2,
  kVarLong = 3,
  kVarSingle = 4,
  kVarDouble = 5,
  kVarCurrency = 6,
  kVarDate = 7,
  kVarString = 8,
  kVarBoolean = 11,
  kVarByte = 17,
  kVarByteArray = 8209,
};

// The VARTYPE code of a value; 0 for std::monostate.
int VarTypeOf(const SocketValue& value);
// The bytes a value is sent as; none for a type the class does not convert.
std::string SocketValueToBytes(const SocketValue& value);
// Stores bytes into out as varType says. A type the class does not convert,
// or fewer bytes than the type's size, leaves out as it was.
void SocketValueFromBytes(std::string_view bytes, int varType, SocketValue& out);

}  // namespace dw
