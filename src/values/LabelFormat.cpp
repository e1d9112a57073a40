/*
 * Cuts codes and formats by views into the caller's text, which must outlive FormatPieces and the
 * returned views.
 */
#include "values/LabelFormat.h"

namespace dw {

std::optional<std::string_view> FormatInner(std::string_view format) {
  if (format.size() <= 2) return std::nullopt;
  return format.substr(1, format.size() - 2);
}

std::string_view FirstCodeAlternative(std::string_view code) { return code.substr(0, code.find(">>")); }

std::string FirstFormatAlternative(std::string_view format) {
  const size_t at = format.find(">>");
  if (at == std::string_view::npos || at == 0) return std::string(format);
  std::string cut(format.substr(0, at));
  // The cut lost the closing quote: "a>>b" becomes "a".
  cut += '"';
  return cut;
}

std::string FormatPieces::Current() const {
  const size_t bar = body_.find("||");
  std::string piece;
  if (leadingQuote_) piece += '"';
  if (bar == std::string_view::npos) {
    piece += body_;
  } else {
    piece += body_.substr(0, bar);
    piece += '"';
  }
  return piece;
}

// With "a||b", Current gives "a"; this leaves b" in body_, and Current then gives "b".
void FormatPieces::Next() {
  const size_t bar = body_.find("||");
  if (bar != std::string_view::npos) {
    body_.remove_prefix(bar + 2);
  } else if (!leadingQuote_ && !body_.empty()) {
    // The first character gives way to the quote: a quoted format stays as
    // it is.
    body_.remove_prefix(1);
  }
  // Once set, further calls without a bar change nothing, so the last piece repeats.
  leadingQuote_ = true;
}

}  // namespace dw
