/*
 * Turns the environment's locale name into a locale number, and a locale number into code page
 * text, both by searching one constant table. GetThreadLocale joins the first two steps, and its
 * number can be handed on to GetLocaleAnsiCodePageText. Nothing is remembered between calls, so
 * the environment is read each time.
 */
#include "platform/text/LocaleInfo.h"

#include <cstdlib>

namespace dw::platform {

namespace {

struct Locale {
  std::string_view name;  // language_TERRITORY, or a language alone for all its territories
  uint32_t number;
  uint16_t codePage;
};

// The languages whose fonts may need another character set, and the
// English and Western ones that need none.
constexpr Locale kLocales[] = {
    // English
    {"en_US", 1033, 1252}, {"en_GB", 2057, 1252}, {"en_AU", 3081, 1252}, {"en_CA", 4105, 1252},
    {"en_NZ", 5129, 1252}, {"en_IE", 6153, 1252}, {"en_ZA", 7177, 1252}, {"en_JM", 8201, 1252},
    {"en_BZ", 10249, 1252}, {"en_TT", 11273, 1252}, {"en_ZW", 12297, 1252}, {"en_PH", 13321, 1252},
    // Western European
    {"de_DE", 1031, 1252}, {"de_AT", 3079, 1252}, {"de_CH", 2055, 1252}, {"fr_FR", 1036, 1252},
    {"fr_BE", 2060, 1252}, {"fr_CA", 3084, 1252}, {"fr_CH", 4108, 1252}, {"it_IT", 1040, 1252},
    {"es_ES", 3082, 1252}, {"es_MX", 2058, 1252}, {"pt_PT", 2070, 1252}, {"pt_BR", 1046, 1252},
    {"nl_NL", 1043, 1252}, {"nl_BE", 2067, 1252}, {"sv_SE", 1053, 1252}, {"da_DK", 1030, 1252},
    {"nb_NO", 1044, 1252}, {"fi_FI", 1035, 1252}, {"is_IS", 1039, 1252}, {"ca_ES", 1027, 1252},
    // Central European
    {"pl_PL", 1045, 1250}, {"cs_CZ", 1029, 1250}, {"sk_SK", 1051, 1250}, {"hu_HU", 1038, 1250},
    {"sl_SI", 1060, 1250}, {"hr_HR", 1050, 1250}, {"ro_RO", 1048, 1250},
    // Cyrillic
    {"ru_RU", 1049, 1251}, {"uk_UA", 1058, 1251}, {"bg_BG", 1026, 1251},
    // Baltic
    {"lt_LT", 1063, 1257}, {"lv_LV", 1062, 1257}, {"et_EE", 1061, 1257},
    // Greek, Turkish, Hebrew, Arabic
    {"el_GR", 1032, 1253}, {"tr_TR", 1055, 1254}, {"he_IL", 1037, 1255}, {"ar", 1025, 1256},
    // East Asian and Thai
    {"ja_JP", 1041, 932}, {"zh_CN", 2052, 936}, {"zh_TW", 1028, 950}, {"ko_KR", 1042, 949},
    {"th_TH", 1054, 874},
};

constexpr uint32_t kEnglishUnitedStates = 1033;

}  // namespace

std::string LocaleNameFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "";
}

std::optional<uint32_t> LocaleNumber(std::string_view name) {
  // Without a "." or "@" the search gives npos and the whole name stays. "ru_RU.UTF-8" becomes
  // "ru_RU", and a name that starts with "." becomes empty and so counts as English.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return kEnglishUnitedStates;
  for (const Locale& l : kLocales)
    if (l.name == name) return l.number;
  // A language listed for all its territories.
  const std::string_view language = name.substr(0, name.find('_'));
  // Only entries without an underscore can match here: "ar_EG" gives 1025 through "ar", while
  // "de_LU" finds nothing although "de_DE" is listed.
  for (const Locale& l : kLocales)
    if (l.name.find('_') == std::string_view::npos && l.name == language) return l.number;
  return std::nullopt;
}

std::optional<uint32_t> GetThreadLocale() { return LocaleNumber(LocaleNameFromEnvironment()); }

std::string GetLocaleAnsiCodePageText(uint32_t locale) {
  std::string buffer(16, '\0');
  for (const Locale& l : kLocales) {
    if (l.number != locale) continue;
    const std::string digits = std::to_string(l.codePage);
    // Replacing exactly as many characters as there are digits keeps the length at 16: for 1252
    // the digits fill the first four places and twelve NULs follow. The end of the number is
    // therefore the first NUL, not size().
    buffer.replace(0, digits.size(), digits);
    break;
  }
  return buffer;
}

}  // namespace dw::platform
