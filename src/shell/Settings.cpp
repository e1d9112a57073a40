#include "shell/Settings.h"

#include <cmath>
#include <utility>

#include "shell/Paths.h"
#include "shell/Text.h"

namespace dw {
namespace {

using V = SettingsValues;

template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

// A value of type T, built in place (moving a finished variant into an
// optional makes some compilers warn about the string alternative).
template <typename T, typename A>
std::optional<SettingValue> Some(A&& value) {
  return std::optional<SettingValue>(std::in_place, std::in_place_type<T>, std::forward<A>(value));
}

template <typename T>
std::optional<SettingValue> Lift(std::optional<T> value) {
  if (!value) return std::nullopt;
  return Some<T>(*value);
}

// Puts a value into a row's field. False when the field cannot hold it
// (rows without a single field, or a value of another type).
bool Assign(V& values, const SettingTarget& target, SettingValue value) {
  return std::visit(
      Overloaded{
          [](std::monostate) -> bool { return false; },
          [](std::vector<std::string> V::*) -> bool { return false; },
          [&]<typename T>(T V::* field) -> bool {
            auto* v = std::get_if<T>(&value);
            if (!v) return false;
            values.*field = std::move(*v);
            return true;
          },
          [&]<typename T, size_t N>(ElementTarget<T, N> element) -> bool {
            auto* v = std::get_if<T>(&value);
            if (!v || element.index >= N) return false;
            (values.*element.array)[element.index] = *v;
            return true;
          },
      },
      target);
}

// A row's default as a value of its field's type; nullopt when there is
// nothing to assign.
std::optional<SettingValue> DefaultValue(const SettingRow& row, const DefaultFolders& folders) {
  return std::visit(
      Overloaded{
          [](std::monostate) -> std::optional<SettingValue> { return std::nullopt; },
          [](std::string_view text) -> std::optional<SettingValue> {
            return Some<std::string>(text);
          },
          [&](FolderDefault built) -> std::optional<SettingValue> {
            const std::string& folder =
                built.folder == DefaultFolder::Data ? folders.dataFolder : folders.programFolder;
            return Some<std::string>(paths::Join(folder, built.rest));
          },
          [](auto number) -> std::optional<SettingValue> {
            return Some<decltype(number)>(number);
          },
      },
      row.defaultValue);
}

}  // namespace

const SettingRow* FindSetting(std::string_view key) {
  if (key.empty()) return nullptr;
  for (const SettingRow& row : SettingRows()) {
    if (text::IEquals(key, row.key)) return &row;
    if (!row.alias.empty() && text::IEquals(key, row.alias)) return &row;
  }
  return nullptr;
}

bool IsPathKey(std::string_view key) {
  const SettingRow* row = FindSetting(key);
  return row && row->pathKey && text::IEquals(key, row->key);
}

void ApplyDefaults(SettingsValues& values, const DefaultFolders& folders) {
  // A fresh record: run-time values at their start values, lists holding
  // only entry 0, and every field the table does not name at empty or 0.
  values = SettingsValues{};
  for (const SettingRow& row : SettingRows())
    if (auto def = DefaultValue(row, folders)) Assign(values, row.target, std::move(*def));
  values.dayskin = values.skinpath;
}

std::optional<SettingValue> ConvertValue(num::Kind kind, std::string_view text, bool decimalComma) {
  using K = num::Kind;
  switch (kind) {
    case K::Text:
      return Some<std::string>(text::TrimSpaces(text));
    case K::RawText:
      return Some<std::string>(text);
    case K::Switch:
      return Lift(num::ParseSwitch(text, decimalComma));
    case K::Number:
      return Lift(num::ToInt16(num::LeadingNumber(text)));
    case K::LongNumber:
      return Lift(num::ToInt32(num::LeadingNumber(text)));
    case K::ByteNumber:
      return Lift(num::ToByte(num::LeadingNumber(text)));
    case K::Decimal: {
      // An exponent too large for a double overflows: the value does not fit.
      double d = num::LeadingNumber(text);
      if (!std::isfinite(d)) return std::nullopt;
      return Some<double>(d);
    }
    case K::StrictNumber:
      if (auto n = num::StrictNumber(text, decimalComma)) return Lift(num::ToInt16(*n));
      return std::nullopt;
    case K::StrictLong:
      if (auto n = num::StrictNumber(text, decimalComma)) return Lift(num::ToInt32(*n));
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<SettingValue> ReadSetting(const SettingsValues& values, const SettingRow& row) {
  return std::visit(
      Overloaded{
          [](std::monostate) -> std::optional<SettingValue> { return std::nullopt; },
          [](std::vector<std::string> V::*) -> std::optional<SettingValue> { return std::nullopt; },
          [&]<typename T>(T V::* field) -> std::optional<SettingValue> {
            return Some<T>(values.*field);
          },
          [&]<typename T, size_t N>(ElementTarget<T, N> element) -> std::optional<SettingValue> {
            if (element.index >= N) return std::nullopt;
            return Some<T>((values.*element.array)[element.index]);
          },
      },
      row.target);
}

StoreResult Store(SettingsValues& values, std::string_view key, std::string_view text,
                  bool decimalComma) {
  const SettingRow* row = FindSetting(key);
  if (!row) return StoreResult::UnknownKey;
  // The key's own handler does the reading (the settings reader dispatches it).
  if (row->special) return StoreResult::Special;
  auto value = ConvertValue(row->kind, text, decimalComma);
  if (!value || !Assign(values, row->target, std::move(*value))) return StoreResult::DoesNotFit;
  return StoreResult::Stored;
}

}  // namespace dw
