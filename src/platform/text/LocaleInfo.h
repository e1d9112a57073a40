#pragma once
// The user's locale as a Windows locale number, and a locale's default ANSI
// code page, for the code that picks font character sets by language.
//
// The locale is read from the environment (LC_ALL, then LC_CTYPE, then
// LANG, the first that is set and not empty), not through setlocale, so it
// need not be generated on this machine. "C", "POSIX" and no setting at all
// count as English (United States).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dw::platform {

// The locale name the environment gives ("" when none is set).
std::string LocaleNameFromEnvironment();
// The Windows locale number of a name such as "ru_RU.UTF-8" (encoding and
// modifier are not looked at); nullopt for a locale the table lacks.
std::optional<uint32_t> LocaleNumber(std::string_view name);
// The locale number of the environment's locale; nullopt for one the table lacks.
std::optional<uint32_t> GetThreadLocale();
// The default ANSI code page of a locale number as decimal text in a buffer
// of 16 characters, NULs after the digits; all NULs for a locale the table
// lacks (its code page cannot be read).
std::string GetLocaleAnsiCodePageText(uint32_t locale);

}  // namespace dw::platform
