/*
 * Writes commands as JSON lines for mpv and reads its lines back with a small recursive reader.
 * ReadMpvIpcLine hands a line to Object, which goes through the members from left to right; Member
 * stores the few keys that matter and Skip consumes the other values, so the dropped parts still
 * have to parse. The reader views the caller's text without copying it, and its cursor is not
 * rewound between calls, so each line gets a new reader.
 */
#include "playback/video/MpvIpcLine.h"

#include <cctype>
#include <charconv>

#include "shell/Text.h"

namespace dw {
namespace {

void AppendMpvJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : s) {
    // Where char is signed, bytes from 0x80 up would be negative and be taken for control
    // characters; as unsigned they pass through, so UTF-8 text is kept.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

// A small reader over one line; every step answers false on anything it
// does not expect, and nesting is bounded.
class MpvJsonReader {
 public:
  explicit MpvJsonReader(std::string_view s) : s_(s) {}

  bool Object(MpvIpcAnswer& answer) {
    Blanks();
    if (!Take('{')) return false;
    Blanks();
    // An empty object is accepted and leaves the answer's fields empty. After a comma, however, a
    // key is required, so a trailing comma refuses the line.
    if (Take('}')) return AtEnd();
    for (;;) {
      std::string key;
      Blanks();
      if (!String(key)) return false;
      Blanks();
      if (!Take(':')) return false;
      Blanks();
      if (!Member(key, answer)) return false;
      Blanks();
      if (Take(',')) continue;
      if (Take('}')) return AtEnd();
      return false;
    }
  }

 private:
  static constexpr int kMaxDepth = 16;

  bool Member(const std::string& key, MpvIpcAnswer& answer) {
    if (key == "request_id") {
      double n = 0;
      // Number moves the cursor only when it succeeds, so Skip reads the same value again from its
      // start.
      if (!Number(n)) return Skip(0);
      // The limit lies below 2^53, where a double still holds each whole number exactly, and keeps
      // the cast in range.
      if (n < -9e15 || n > 9e15) return false;
      answer.requestId = static_cast<int64_t>(n);
      return true;
    }
    if (key == "error" || key == "event") {
      std::string text;
      if (!String(text)) return Skip(0);
      (key == "error" ? answer.error : answer.event) = std::move(text);
      return true;
    }
    if (key == "data") {
      // Looking first means a broken string refuses the line, while a value of another kind goes
      // on to the tests below.
      if (Peek() == '"') {
        std::string text;
        if (!String(text)) return false;
        answer.text = std::move(text);
        return true;
      }
      if (Word("true")) return answer.flag = true, true;
      if (Word("false")) return answer.flag = false, true;
      // No field is set, so null reads as no value.
      if (Word("null")) return true;
      if (Peek() == '-' || std::isdigit(static_cast<unsigned char>(Peek()))) {
        double n = 0;
        if (!Number(n)) return false;
        answer.number = n;
        return true;
      }
    }
    return Skip(0);
  }

  // Any value, read and dropped.
  bool Skip(int depth) {
    // Skip calls itself for each nested value, so without this limit a line of opening brackets
    // could use up the stack. The member's own value is depth 0; anything at depth 17 refuses the
    // line.
    if (depth > kMaxDepth) return false;
    Blanks();
    const char c = Peek();
    if (c == '"') {
      std::string dropped;
      return String(dropped);
    }
    if (c == '{' || c == '[') {
      // The closing sign is fixed by the opening one, so "[1}" is refused.
      const char close = c == '{' ? '}' : ']';
      ++at_;
      Blanks();
      if (Take(close)) return true;
      for (;;) {
        Blanks();
        if (c == '{') {
          std::string key;
          if (!String(key)) return false;
          Blanks();
          if (!Take(':')) return false;
        }
        if (!Skip(depth + 1)) return false;
        Blanks();
        if (Take(',')) continue;
        return Take(close);
      }
    }
    if (Word("true") || Word("false") || Word("null")) return true;
    double n = 0;
    return Number(n);
  }

  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (at_ + 4 > s_.size()) return false;
          unsigned code = 0;
          const auto r = std::from_chars(s_.data() + at_, s_.data() + at_ + 4, code, 16);
          if (r.ptr != s_.data() + at_ + 4) return false;
          at_ += 4;
          // Surrogate halves stand for a character we do not need whole.
          text::AppendUtf8(out, (code >= 0xD800 && code <= 0xDFFF) ? char32_t{0xFFFD} : static_cast<char32_t>(code));
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool Number(double& n) {
    size_t end = at_;
    while (end < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[end])) || s_[end] == '-' || s_[end] == '+' ||
                               s_[end] == '.' || s_[end] == 'e' || s_[end] == 'E'))
      ++end;
    if (end == at_) return false;
    // The loop above only gathers characters that may occur in a number; from_chars decides, and
    // must use them all. "1.5e3" gives 1500, while "1-2" stops at the minus and fails.
    const auto r = std::from_chars(s_.data() + at_, s_.data() + end, n);
    if (r.ec != std::errc() || r.ptr != s_.data() + end) return false;
    at_ = end;
    return true;
  }

  bool Word(std::string_view w) {
    // The cursor never passes the end, so substr does not throw. Matching the start is enough: in
    // "truest" the leftover letters fail the caller's test for a comma or a closing sign.
    if (s_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  char Peek() const { return at_ < s_.size() ? s_[at_] : '\0'; }
  bool Take(char c) {
    if (Peek() != c || at_ >= s_.size()) return false;
    ++at_;
    return true;
  }
  void Blanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r')) ++at_;
  }
  bool AtEnd() {
    Blanks();
    return at_ == s_.size();
  }

  std::string_view s_;
  size_t at_ = 0;
};

}  // namespace

// The arguments "get_property" and "duration" with id 7 give
// {"command":["get_property","duration"],"request_id":7} and a newline, which ends the command for
// mpv.
std::string MpvIpcCommandLine(const std::vector<std::string>& args, int64_t requestId) {
  std::string out = "{\"command\":[";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ',';
    AppendMpvJsonString(out, args[i]);
  }
  out += "],\"request_id\":" + std::to_string(requestId) + "}\n";
  return out;
}

std::optional<MpvIpcAnswer> ReadMpvIpcLine(std::string_view line) {
  MpvIpcAnswer answer;
  MpvJsonReader reader(line);
  if (!reader.Object(answer)) return std::nullopt;
  return answer;
}

}  // namespace dw
