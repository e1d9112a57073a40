#pragma once
// What the skin item verbs read from their command: optional fields, item
// numbers, ids, truth values, and the screen a verb acts on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ScreenHandle.h"

namespace dw {

class SkinForm;

namespace itemargs {

// Field i of a split command, or nothing when the command is shorter.
std::optional<std::string_view> Field(const std::vector<std::string>& fields, size_t i);

// Field i as an item number: its leading number rounded to the nearest whole
// number, halves to even; nothing when the field is missing or the number
// does not fit 16 bits.
std::optional<int> ItemNumber(const std::vector<std::string>& fields, size_t i);

// Field i as an item id is compared: blanks trimmed, lower-cased.
std::optional<std::string> ItemId(const std::vector<std::string>& fields, size_t i);

// Field i as "True"/"False" (any case) or a number, 0 being false; nothing
// when it is missing or neither.
std::optional<bool> TruthValue(const std::vector<std::string>& fields, size_t i);

// The issuing screen while it is loaded, else nullptr.
SkinForm* Issuing(const ScreenHandle& screen);
// The loaded screen whose skin file name is exactly tag, else nullptr.
SkinForm* LoadedScreen(std::string_view tag);

}  // namespace itemargs
}  // namespace dw
