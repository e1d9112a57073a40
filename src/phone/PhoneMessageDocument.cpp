#include "phone/PhoneMessageDocument.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "phone/PhoneListEncoding.h"
#include "phone/TextWords.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dw {
namespace {

constexpr std::array<const char*, static_cast<size_t>(PhoneElement::Count)> kPhoneElementNames = {
    "Error",         "PhoneControl.NET", "Operator",       "BTDevices",           "BTDevice",
    "BTService",     "InitDone",         "IncomingCall",   "SMSSent",             "IncomingSMS",
    "AllSMS",        "SMS",              "InCall",         "SignalQuality",       "BatteryStatus",
    "ConnectionLost", "ConnectionRecovered", "PhoneBooks", "PhoneBook",           "PhoneBookEntry",
};

// The first letters of the names above: most elements of a message (a
// book's Name, Number and Type) are ruled out by their first letter.
constexpr std::array<bool, 256> kPhoneElementFirstLetters = [] {
  std::array<bool, 256> first{};
  for (const char* name : kPhoneElementNames) first[static_cast<unsigned char>(name[0])] = true;
  return first;
}();

// An element's name against one of ours, compared in place (the names are
// short; a call to the library's compare costs more than the compare).
template <size_t N>
bool SameName(const char* name, const char (&ours)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (name[i] != ours[i]) return false;
  return true;
}

// Run for every element of a message: compared in place, character by
// character, only with the names of the same first letter (a call to the
// library's length and compare costs more than the compare).
int PhoneElementIndex(const char* name) {
  // The elements a message holds many of first: a book's entries, a list's
  // text messages.
  static constexpr std::array<size_t, static_cast<size_t>(PhoneElement::Count)> kLookUpOrder = [] {
    std::array<size_t, static_cast<size_t>(PhoneElement::Count)> order{};
    const size_t first[] = {static_cast<size_t>(PhoneElement::PhoneBookEntry), static_cast<size_t>(PhoneElement::SMS)};
    size_t n = 0;
    for (const size_t i : first) order[n++] = i;
    for (size_t i = 0; i < order.size(); ++i)
      if (i != first[0] && i != first[1]) order[n++] = i;
    return order;
  }();
  if (!kPhoneElementFirstLetters[static_cast<unsigned char>(name[0])]) return -1;
  for (const size_t i : kLookUpOrder) {
    const char* ours = kPhoneElementNames[i];
    if (ours[0] != name[0]) continue;
    size_t k = 1;
    while (ours[k] != '\0' && ours[k] == name[k]) ++k;
    if (ours[k] == '\0' && name[k] == '\0') return static_cast<int>(i);
  }
  return -1;
}

constexpr bool IsNameStart(unsigned char c) {
  const unsigned char lower = c | 0x20;
  return (lower >= 'a' && lower <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

// At most the number of elements the text can hold: each starts with "<"
// and a name. Counted before parsing, so a flood of tiny elements is
// refused without building a node for each.
size_t ElementStartsAtMost(std::string_view text) {
  size_t n = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos && at + 1 < text.size(); at = text.find('<', at + 1))
    if (IsNameStart(static_cast<unsigned char>(text[at + 1]))) ++n;
  return n;
}

// What the parser keeps of a message's text, for the entries read straight
// from it. Only entries whose text the parser keeps byte for byte are read
// there: an opening tag without attributes; children Name, Number or Type
// alone, each holding nothing or a text free of "&" (entities and character
// references are decoded), of "\r" (line ends are rewritten) and of "<"
// (comments, CDATA, instructions, elements); nothing but blanks between
// them (blanks alone make no node, nor does a field of blanks alone, which
// is left to the walk). Anything else is read from the document.
class PhonePlainEntryReader {
 public:
  // What the parser skips between elements, and a text of nothing else.
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  // The entry whose name starts at text[at] ("PhoneBookEntry"), into fields;
  // elements: how many elements it holds, itself included; after: where its
  // text ends. False (fields untouched) when it is not plain.
  static bool Read(std::string_view text, size_t at, PhoneBookEntryFields& fields, uint32_t& elements,
                   size_t& after) {
    if (at == 0) return false;
    const char* p = text.data() + at - 1;
    const char* const end = text.data() + text.size();
    if (!Is(p, end, "<PhoneBookEntry>")) return false;
    p += sizeof("<PhoneBookEntry>") - 1;
    PhoneEntryField name, number, type;
    uint32_t count = 1;
    for (;;) {
      while (p < end && IsBlank(*p)) ++p;
      if (p + 1 >= end || *p != '<') return false;
      bool plain = false;
      switch (p[1]) {
        case '/':
          if (!Is(p, end, "</PhoneBookEntry>")) return false;
          fields.name = name;
          fields.number = number;
          fields.type = type;
          elements = count;
          after = static_cast<size_t>(p - text.data()) + sizeof("</PhoneBookEntry>") - 1;
          return true;
        case 'N':
          plain = Is(p, end, "<Name") ? ReadField(p, end, "<Name>", "<Name/>", "</Name>", name)
                                      : ReadField(p, end, "<Number>", "<Number/>", "</Number>", number);
          break;
        case 'T':
          plain = ReadField(p, end, "<Type>", "<Type/>", "</Type>", type);
          break;
        default:
          break;
      }
      if (!plain) return false;
      ++count;
    }
  }

 private:
  template <size_t N>
  static bool Is(const char* p, const char* end, const char (&literal)[N]) {
    return static_cast<size_t>(end - p) >= N - 1 && SameWords(p, literal, N - 1, SameWord{});
  }

  // One field at p, past it when plain; the first of each name counts.
  template <size_t O, size_t E, size_t C>
  static bool ReadField(const char*& p, const char* end, const char (&open)[O], const char (&empty)[E],
                        const char (&close)[C], PhoneEntryField& field) {
    std::string_view value;
    if (Is(p, end, open)) {
      const char* const from = p + (O - 1);
      const char* const stop = TextStop(from, end);
      // Ends in the field's own closing tag, or it is not plain.
      if (stop == end || *stop != '<' || !Is(stop, end, close)) return false;
      value = std::string_view(from, static_cast<size_t>(stop - from));
      if (!value.empty() && IsBlank(value.front()) && AllBlank(value)) return false;
      p = stop + (C - 1);
    } else if (Is(p, end, empty)) {
      p += E - 1;
    } else {
      return false;
    }
    if (!field.present) {
      field.present = true;
      field.text = value;
    }
    return true;
  }

  // The first byte from p on where the text stops being kept byte for byte:
  // the parser decodes "&" and "\r", stops at "<", and ends the text at a
  // NUL. end when there is none.
  static const char* TextStop(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, nul)));
      if (const int bits = _mm_movemask_epi8(hit)) return p + std::countr_zero(static_cast<unsigned>(bits));
    }
#endif
    while (p < end && !kPhoneTextStops[static_cast<unsigned char>(*p)]) ++p;
    return p;
  }

  static constexpr std::array<bool, 256> kPhoneTextStops = [] {
    std::array<bool, 256> stops{};
    stops['<'] = stops['&'] = stops['\r'] = stops[0] = true;
    return stops;
  }();

  static bool AllBlank(std::string_view s) {
    for (const char c : s)
      if (!IsBlank(c)) return false;
    return true;
  }
};

// One walk over the document in document order (depth 0 is the document's
// top level; a node below depth 256 refuses the message). Inside a
// PhoneBookEntry it reads the entry's fields as it passes them, so the
// entries need no walk of their own; a plain entry is read from the text
// and its nodes are not visited at all.
class PhoneMessageSurveyWalk {
 public:
  using Found = std::array<std::vector<pugi::xml_node>, static_cast<size_t>(PhoneElement::Count)>;
  PhoneMessageSurveyWalk(std::string_view text, uint32_t& present, Found& found,
                         std::vector<PhoneBookEntryFields>& entries)
      : text_(text), present_(present), found_(found), entries_(entries) {}

  PhoneMessageDocument::Refusal Run(const pugi::xml_document& doc) {
    pugi::xml_node node = doc.first_child();
    int depth = 0;
    size_t knownEntryAt = std::string_view::npos;
    while (node) {
      bool readWhole = false;
      if (!Visit(node, depth, readWhole, knownEntryAt)) break;
      knownEntryAt = std::string_view::npos;
      if (!readWhole) {
        if (const pugi::xml_node child = node.first_child()) {
          node = child;
          ++depth;
          continue;
        }
      }
      // An entry the text shows to follow the plain one just read (blanks
      // between make no node) is known by where its name stands.
      if (readWhole && nextEntryAt_ != std::string_view::npos) {
        if (const pugi::xml_node sibling = node.next_sibling(); sibling && sibling.name() == nameBase_ + nextEntryAt_) {
          knownEntryAt = nextEntryAt_;
          node = sibling;
          continue;
        }
      }
      for (;;) {
        if (const pugi::xml_node sibling = node.next_sibling()) {
          node = sibling;
          break;
        }
        if (depth == 0) {
          node = pugi::xml_node();
          break;
        }
        node = node.parent();
        --depth;
      }
    }
    return refusal_;
  }

 private:
  // False stops the walk (refused); readWhole: the node's subtree is read.
  // knownEntryAt: the node is the PhoneBookEntry element whose name stands
  // there in the text (npos: nothing known of it).
  bool Visit(const pugi::xml_node& node, int depth, bool& readWhole, size_t knownEntryAt) {
    if (static_cast<uint32_t>(depth) > kPhoneMessageMaxDepth) {
      refusal_ = PhoneMessageDocument::Refusal::TooDeep;
      return false;
    }
    const bool known = knownEntryAt != std::string_view::npos;
    const pugi::xml_node_type type = known ? pugi::node_element : node.type();
    // The walk is past the end of the entry or of the field being read.
    if (inEntry_ && depth <= entryDepth_) {
      inEntry_ = false;
      field_ = nullptr;
    }
    if (field_ && depth <= fieldDepth_) field_ = nullptr;
    if (field_) NoteFieldContent(node, type, depth);
    if (type != pugi::node_element) return true;
    // The text an element keeps as its own value stands one level below it.
    if (static_cast<uint32_t>(depth) == kPhoneMessageMaxDepth && node.value()[0] != '\0') {
      refusal_ = PhoneMessageDocument::Refusal::TooDeep;
      return false;
    }
    if (++elements_ > kPhoneMessageMaxElements) {
      refusal_ = PhoneMessageDocument::Refusal::TooManyElements;
      return false;
    }
    const char* name = known ? kPhoneElementNames[static_cast<size_t>(PhoneElement::PhoneBookEntry)] : node.name();
    if (inEntry_ && !field_ && depth == entryDepth_ + 1) StartField(node, name, depth);
    const int index = known ? static_cast<int>(PhoneElement::PhoneBookEntry) : PhoneElementIndex(name);
    if (index >= 0) {
      present_ |= 1u << index;
      found_[static_cast<size_t>(index)].push_back(node);
      if (index == static_cast<int>(PhoneElement::PhoneBookEntry)) {
        StartEntry(node, depth);
        readWhole = ReadPlainEntry(node, depth, knownEntryAt);
        if (readWhole && elements_ > kPhoneMessageMaxElements) {
          refusal_ = PhoneMessageDocument::Refusal::TooManyElements;
          return false;
        }
      }
    }
    return true;
  }

  void StartEntry(const pugi::xml_node& node, int depth) {
    // An entry inside an entry: the outer one is read on its own later,
    // the way a field's text is joined, since its fields may follow the
    // inner one.
    if (inEntry_) entries_.back().read = false;
    entries_.emplace_back(node);
    inEntry_ = true;
    entryDepth_ = depth;
    field_ = nullptr;
  }

  // The entry just started, from the text, when it is plain and its text
  // nodes stand within the depth allowed.
  // at: where its name stands in the text, when known. Notes where the
  // name of an entry right after it would stand.
  bool ReadPlainEntry(const pugi::xml_node& node, int depth, size_t at) {
    nextEntryAt_ = std::string_view::npos;
    if (static_cast<uint32_t>(depth) + 2 > kPhoneMessageMaxDepth) return false;
    if (at == std::string_view::npos) {
      const ptrdiff_t offset = node.offset_debug();
      if (offset <= 0) return false;
      at = static_cast<size_t>(offset);
      nameBase_ = node.name() - at;
    }
    uint32_t elements = 0;
    size_t after = 0;
    if (!PhonePlainEntryReader::Read(text_, at, entries_.back(), elements, after)) return false;
    elements_ += elements - 1;
    while (after < text_.size() && PhonePlainEntryReader::IsBlank(text_[after])) ++after;
    constexpr std::string_view kEntryTag = "<PhoneBookEntry>";
    if (text_.size() - after >= kEntryTag.size() && SameWords(text_.data() + after, kEntryTag.data(), kEntryTag.size(), SameWord{}))
      nextEntryAt_ = after + 1;
    return true;
  }

  // The first child of each field name counts.
  void StartField(const pugi::xml_node& node, const char* name, int depth) {
    PhoneBookEntryFields& entry = entries_.back();
    PhoneEntryField* field = nullptr;
    if (SameName(name, "Name")) field = &entry.name;
    else if (SameName(name, "Number")) field = &entry.number;
    else if (SameName(name, "Type")) field = &entry.type;
    if (!field || field->present) return;
    field->present = true;
    field->node = node.internal_object();
    field_ = field;
    fieldDepth_ = depth;
    // The text before the field's first child is kept in the element.
    const char* own = node.value();
    fieldTextSeen_ = own[0] != '\0';
    if (fieldTextSeen_) field->text = own;
  }

  // A field of one text (kept in the element, or its one text or CDATA
  // node) is that text; anything more is joined when the field is used.
  void NoteFieldContent(const pugi::xml_node& node, pugi::xml_node_type type, int depth) {
    if (!fieldTextSeen_ && depth == fieldDepth_ + 1 && (type == pugi::node_pcdata || type == pugi::node_cdata)) {
      field_->text = node.value();
      fieldTextSeen_ = true;
    } else {
      field_->joined = true;
    }
  }

  std::string_view text_;
  // Where the document's copy of the text starts (a name's place there is
  // its place in the text), and where the name of an entry right after the
  // plain one read last stands (npos: none).
  const char* nameBase_ = nullptr;
  size_t nextEntryAt_ = std::string_view::npos;
  uint32_t& present_;
  Found& found_;
  std::vector<PhoneBookEntryFields>& entries_;
  PhoneMessageDocument::Refusal refusal_ = PhoneMessageDocument::Refusal::None;
  uint32_t elements_ = 0;
  bool inEntry_ = false;
  int entryDepth_ = 0;
  PhoneEntryField* field_ = nullptr;
  int fieldDepth_ = 0;
  bool fieldTextSeen_ = false;
};

}  // namespace

void PhoneMessageDocument::Clear() {
  doc_.reset();
  present_ = 0;
  for (std::vector<pugi::xml_node>& nodes : found_) nodes.clear();
  entries_.clear();
}

namespace {

// One forward pass over a message's text: every "<" counted, the few that
// may open a DOCTYPE, the message or a book entry looked at, and the
// characters checked for UTF-8 in the same pass (each byte read once).
class PhoneMessageScanner {
 public:
  PhoneMessageScanner(std::string_view text, std::string_view openTag) : text_(text), openTag_(openTag) {}

  PhoneMessageScan Run() {
    if (text_.empty()) return scan_;
    const char* data = text_.data();
    // The last byte is looked at on its own: a "<" there has no next one.
    const size_t last = text_.size() - 1;
    size_t i = 0;
#if defined(__SSE2__)
    i = RunBlocks();
#endif
    CheckUtf8From(i, text_.size());
    for (; i < last; ++i) {
      if (data[i] != '<') continue;
      const char second = data[i + 1];
      if (MayMatter(second) && At(i)) anglesBeforeOpen_ = angles_;
      ++angles_;
    }
    if (data[last] == '<') {
      if (text_.substr(last).starts_with(openTag_)) Opened(last, angles_);
      ++angles_;
    }
    Finish();
    return scan_;
  }

 private:
  // The byte after a "<" that may start one of the tags looked for.
  bool MayMatter(char second) const {
    return second == '!' || second == 'P' || openTag_.size() < 2 || second == openTag_[1];
  }

  // The "<" at text[at] (not the last byte) looked at; true when it opens
  // the message.
  [[gnu::always_inline]] bool At(size_t at) {
    constexpr std::string_view kDoctype = "<!DOCTYPE";
    constexpr std::string_view kEntryStart = "<PhoneBookEntry";
    const std::string_view from = text_.substr(at);
    const char second = from[1];
    if (second == '!' && from.starts_with(kDoctype)) scan_.doctype = true;
    if (second == 'P' && from.size() >= kEntryStart.size() && SameWords(from.data(), kEntryStart.data(), kEntryStart.size(), SameWord{}))
      ++scan_.bookEntriesAtMost;
    // The tag's last character is compared first: the names of a book
    // share its second one.
    if (openTag_.size() >= 2 && (from.size() < openTag_.size() || from[openTag_.size() - 1] != openTag_.back()))
      return false;
    if (!from.starts_with(openTag_)) return false;
    Opened(at, 0);
    return true;
  }

  // The message starts again at `at`: what was counted before is of the
  // part cut off.
  void Opened(size_t at, size_t anglesBefore) {
    scan_.lastOpen = at;
    scan_.bookEntriesAtMost = 0;
    anglesBeforeOpen_ = anglesBefore;
  }

  void CheckUtf8From(size_t from, size_t to) {
    // Every byte before from and past the check is ASCII.
    checked_ = CheckUtf8Run(text_, std::max(checked_, from), to, lastBad_);
  }

  // From the last opening tag on (or from the start): how many "<" stand
  // there, which bounds the elements (counted exactly only when the bound
  // is passed), and whether the text is UTF-8.
  void Finish() {
    const size_t from = scan_.lastOpen == std::string_view::npos ? 0 : scan_.lastOpen;
    const size_t angles = angles_ - anglesBeforeOpen_;
    scan_.elementStartsAtMost = angles <= kPhoneMessageMaxElements ? angles : ElementStartsAtMost(text_.substr(from));
    scan_.utf8 = lastBad_ == std::string_view::npos || (from > 0 && lastBad_ < from);
  }

#if defined(__SSE2__)
  // Sixty-four bytes a step (four blocks of sixteen, their marks gathered
  // into one word each, so a step takes one branch for what is rare),
  // while the byte after them is in the text; where the steps stop.
  size_t RunBlocks() {
    const char* data = text_.data();
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i bang = _mm_set1_epi8('!');
    const __m128i pee = _mm_set1_epi8('P');
    const char second = openTag_.size() >= 2 ? openTag_[1] : 'P';
    const __m128i openSecond = _mm_set1_epi8(second);
    const bool everyAngle = openTag_.size() < 2;
    const bool ownSecond = second != 'P' && second != '!';
    // "<" counted per byte lane (at most four a step), summed up before a
    // lane can overflow.
    __m128i laneCounts = _mm_setzero_si128();
    size_t summed = 0;
    int stepsInLanes = 0;
    auto countSoFar = [&] { return summed + LaneSum(laneCounts); };
    size_t i = 0;
    for (; i + 65 <= text_.size(); i += 64) {
      // Per byte of the step: a "<"; not ASCII; one of the bytes that may
      // follow the "<" of a tag looked at.
      uint64_t angles = 0, high = 0, follows = 0;
      for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * k));
        const __m128i a = _mm_cmpeq_epi8(v, lt);
        laneCounts = _mm_sub_epi8(laneCounts, a);
        __m128i f = _mm_or_si128(_mm_cmpeq_epi8(v, bang), _mm_cmpeq_epi8(v, pee));
        if (ownSecond) f = _mm_or_si128(f, _mm_cmpeq_epi8(v, openSecond));
        angles |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(a))} << (16 * k);
        high |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(v))} << (16 * k);
        follows |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(f))} << (16 * k);
      }
      if (++stepsInLanes == 63) {
        summed += LaneSum(laneCounts);
        laneCounts = _mm_setzero_si128();
        stepsInLanes = 0;
      }
      if (high != 0 && !TwoByteCharactersOnly(data + i, high))
        CheckUtf8From(i + static_cast<size_t>(std::countr_zero(high)), i + 64);
      // A "<" is looked at when the byte after it may matter.
      const char after = data[i + 64];
      const bool afterMatters = after == '!' || after == 'P' || (ownSecond && after == second);
      follows = (follows >> 1) | (uint64_t{afterMatters} << 63);
      for (uint64_t look = everyAngle ? angles : angles & follows; look != 0; look &= look - 1) {
        const int bit = std::countr_zero(look);
        // The "<" of this step from that one on are counted already.
        if (At(i + static_cast<size_t>(bit)))
          anglesBeforeOpen_ = countSoFar() - static_cast<size_t>(std::popcount(angles >> bit));
      }
    }
    angles_ = countSoFar();
    return i;
  }

  // Whether the bytes of a step that are not ASCII (high) are all
  // characters of two bytes wholly inside it, each a lead of C2..DF (never
  // too long, never a surrogate) right before a continuation byte: the
  // accented letters of most names, checked without a walk. (A character
  // the step before began leaves continuation bytes at the start, which
  // are not after a lead: the walk goes on with them.)
  static bool TwoByteCharactersOnly(const char* p, uint64_t high) {
    const __m128i topTwo = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i continuation = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i belowLeads = _mm_set1_epi8(static_cast<char>(0xC1));
    const __m128i pastLeads = _mm_set1_epi8(static_cast<char>(0xE0));
    uint64_t leads = 0, continuations = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      // Compared as signed bytes: C2..DF lie between C1 and E0.
      const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(v, belowLeads), _mm_cmplt_epi8(v, pastLeads));
      const __m128i follow = _mm_cmpeq_epi8(_mm_and_si128(v, topTwo), continuation);
      leads |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(lead))} << (16 * k);
      continuations |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(follow))} << (16 * k);
    }
    return (leads | continuations) == high && (leads >> 63) == 0 && continuations == leads << 1;
  }

  static size_t LaneSum(__m128i counts) {
    // Two sums of eight lanes, each far below 2^16.
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif

  std::string_view text_;
  std::string_view openTag_;
  PhoneMessageScan scan_;
  size_t angles_ = 0;            // "<" counted so far
  size_t anglesBeforeOpen_ = 0;  // of them, before the last opening tag
  size_t checked_ = 0;           // the UTF-8 check stands here
  size_t lastBad_ = std::string_view::npos;
};

}  // namespace

PhoneMessageScan ScanPhoneMessage(std::string_view text, std::string_view openTag) {
  return PhoneMessageScanner(text, openTag).Run();
}

PhoneMessageDocument::Refusal PhoneMessageDocument::Load(std::string_view text) {
  PhoneMessageScan counted;
  counted.elementStartsAtMost = ElementStartsAtMost(text);
  return Load(text, counted);
}

PhoneMessageDocument::Refusal PhoneMessageDocument::Load(std::string_view text, const PhoneMessageScan& counted) {
  Clear();
  if (counted.elementStartsAtMost > kPhoneMessageMaxElements) return Refusal::TooManyElements;
  const pugi::xml_parse_result result =
      doc_.load_buffer(text.data(), text.size(), kPhoneMessageParseOptions, pugi::encoding_utf8);
  Refusal refusal = Refusal::None;
  if (!result) refusal = Refusal::NotWellFormed;
  for (pugi::xml_node child = doc_.first_child(); refusal == Refusal::None && child; child = child.next_sibling())
    if (child.type() == pugi::node_doctype) refusal = Refusal::Doctype;
  if (refusal == Refusal::None) {
    // Room for a book's entries made once, when the text has parsed; the
    // count may take in tags inside comments or CDATA, so no more than a
    // real book needs (20,000 contacts of three numbers) is made ahead.
    const size_t room = std::min<size_t>(counted.bookEntriesAtMost, 65'536);
    entries_.reserve(room);
    found_[static_cast<size_t>(PhoneElement::PhoneBookEntry)].reserve(room);
    refusal = Survey(text);
  }
  if (refusal != Refusal::None) Clear();
  return refusal;
}

PhoneMessageDocument::Refusal PhoneMessageDocument::Survey(std::string_view text) {
  return PhoneMessageSurveyWalk(text, present_, found_, entries_).Run(doc_);
}

pugi::xml_node PhoneMessageDocument::First(PhoneElement element) const {
  const std::vector<pugi::xml_node>& nodes = found_[static_cast<size_t>(element)];
  return nodes.empty() ? pugi::xml_node{} : nodes.front();
}

}  // namespace dw
