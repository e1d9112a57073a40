/*
 * Turns path and title lists into M3U text, and a list's lines back into entries. Writing reserves
 * an upper bound first, then appends entry by entry, flattening line ends inside values so that
 * each entry keeps its own lines. Reading carries a title forward from its line to the next path.
 */
#include "playback/playlist/M3UFile.h"

#include <utility>

#include "shell/Text.h"

namespace dw {

std::string OneLine(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

namespace {

// Appends text as part of one line: CR and LF become blanks.
void AppendOneLine(std::string& out, std::string_view text) {
  // Only the new part is scanned: the CR LF ends of earlier entries must survive.
  const size_t from = out.size();
  out.append(text);
  for (size_t i = from; i < out.size(); ++i)
    if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
}

}  // namespace

void AppendM3UEntry(std::string& out, std::string_view path, std::string_view title) {
  if (!title.empty()) {
    out += "#EXTINF:0,";
    AppendOneLine(out, title);
    out += "\r\n";
  }
  AppendOneLine(out, path);
  out += "\r\n";
}

size_t M3USize(const std::vector<std::string>& paths, const std::vector<std::string>& titles) {
  // sizeof counts the closing NUL too, so the sum runs slightly over, never under.
  size_t n = sizeof "#EXTM3U\r\n";
  for (const std::string& p : paths) n += p.size() + 2;
  for (const std::string& t : titles) n += t.empty() ? 0 : t.size() + sizeof "#EXTINF:0,\r\n";
  return n;
}

std::string M3UText(const std::vector<std::string>& paths, const std::vector<std::string>& titles) {
  std::string out;
  out.reserve(M3USize(paths, titles));
  out = "#EXTM3U\r\n";
  for (size_t i = 0; i < paths.size(); ++i)
    AppendM3UEntry(out, paths[i], i < titles.size() ? std::string_view(titles[i]) : std::string_view());
  return out;
}

std::vector<M3UEntry> ParseM3U(const std::vector<std::string>& lines, bool takeTitles) {
  std::vector<M3UEntry> entries;
  std::string pending;
  for (const std::string& raw : lines) {
    const std::string_view line = text::TrimSpaces(raw);
    if (line.empty()) continue;
    if (takeTitles && line.substr(0, 7) == "#EXTINF") {
      const size_t comma = line.find(',');
      // "#EXTINF:0,A, B" gives "A, B"; a line without a comma drops an earlier title still
      // waiting.
      pending = comma == std::string_view::npos ? std::string() : std::string(line.substr(comma + 1));
      continue;
    }
    if (line[0] == '#') continue;
    // Taking the title empties pending, so a following path without its own gets none.
    entries.push_back(M3UEntry{std::string(line), std::exchange(pending, std::string())});
  }
  return entries;
}

}  // namespace dw
