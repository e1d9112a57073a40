#include "phone/state/PhoneSorts.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <cwchar>
#include <cstring>
#include <numeric>
#include <cwctype>
#include <utility>

#include "phone/TextWords.h"
#include "shell/App.h"
#include "shell/Text.h"
#include "shell/Utf8Encode.h"

namespace dw {

namespace {

// The user's collation, read once; C.UTF-8 when the locale the
// environment names is not installed.
locale_t Collation() {
  static const locale_t loc = [] {
    locale_t l = ::newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "", locale_t{});
    if (!l) l = ::newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!l) l = ::newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C", locale_t{});
    return l;
  }();
  return loc;
}

// Letter case follows Unicode whatever the user's character set is.
locale_t Letters() {
  static const locale_t loc = [] {
    locale_t l = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return l ? l : ::newlocale(LC_CTYPE_MASK, "C", locale_t{});
  }();
  return loc;
}

// The character of s at i case-folded, i moved past it: a byte that is not
// UTF-8 counts as the Latin-1 character of its value; a NUL (which would end
// the text) as U+0001.
char32_t FoldAt(std::string_view s, size_t& i, locale_t letters) {
  const auto byte = static_cast<unsigned char>(s[i]);
  if (byte < 0x80) {
    ++i;
    return static_cast<char32_t>(byte == 0 ? 1 : text::ToLowerAscii(static_cast<char>(byte)));
  }
  const size_t start = i;
  const std::optional<char32_t> cp = text::DecodeUtf8At(s, i);
  char32_t c = cp ? *cp : static_cast<unsigned char>(s[start]);
  if (c == 0) c = 1;
  if (c < 0x80) c = static_cast<char32_t>(text::ToLowerAscii(static_cast<char>(c)));
  else if (letters) c = static_cast<char32_t>(::towlower_l(static_cast<wint_t>(c), letters));
  return c;
}

// Each character of s case-folded, handed to emit in order.
template <class Emit>
void FoldEach(std::string_view s, Emit&& emit) {
  const locale_t letters = Letters();
  for (size_t i = 0; i < s.size();) emit(FoldAt(s, i, letters));
}

// Case-folded wide text written into folded.
void FoldInto(std::string_view s, std::wstring& folded) {
  folded.clear();
  folded.reserve(s.size());
  FoldEach(s, [&](char32_t c) { folded += static_cast<wchar_t>(c); });
}

// Whether the collation orders texts by their characters' values alone (C,
// POSIX, C.UTF-8): its key of a text is then the text itself, unchanged.
// The folded text in UTF-8 orders the same, byte by byte (the encoding
// keeps the order of the values), in a quarter of the room and without the
// collation's call per key.
bool CollationByCharacterValue() {
  static const bool byValue = [] {
    const locale_t collation = Collation();
    if (!collation) return true;
#ifdef __GLIBC__
    // The number of weighting rules; with none, the library's transform is
    // a plain copy and its compare the characters' values.
    const char* rules = ::nl_langinfo_l(_NL_COLLATE_NRULES, collation);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(rules)) == 0;
#else
    return false;
#endif
  }();
  return byValue;
}

// The folded form of each character of two bytes in UTF-8 (U+0080 to
// U+07FF: the letters with accents of most names), looked up once.
const std::array<char32_t, 0x780>& TwoByteFolds() {
  static const std::array<char32_t, 0x780> folds = [] {
    std::array<char32_t, 0x780> f{};
    const locale_t letters = Letters();
    for (char32_t c = 0x80; c < 0x800; ++c)
      f[c - 0x80] = letters ? static_cast<char32_t>(::towlower_l(static_cast<wint_t>(c), letters)) : c;
    return f;
  }();
  return folds;
}

// The key of a text for a collation by character value, written into keys
// from used on: its folded characters in UTF-8. Returns where it ends.
// keys is only ever grown (and so filled once): what lies past the keys
// written is room, not text.
size_t AppendValueKey(std::string_view text, std::string& keys, size_t used) {
  // Room for the longest folding (no character takes more than four bytes):
  // no check of room per byte.
  if (keys.size() < used + 4 * text.size()) keys.resize(std::max(2 * keys.size(), used + 4 * text.size()));
  char* const begin = keys.data();
  char* out = begin + used;
  const std::array<char32_t, 0x780>& twoByteFolds = TwoByteFolds();
  const locale_t letters = Letters();
  for (size_t i = 0; i < text.size();) {
    // Eight bytes of ASCII without a NUL fold as one word.
    if (i + 8 <= text.size()) {
      constexpr uint64_t kOnes = 0x0101010101010101ull;
      constexpr uint64_t kHighs = kOnes * 0x80;
      uint64_t w = LoadWord(text.data() + i);
      if ((w & kHighs) == 0 && ((w - kOnes) & ~w & kHighs) == 0) {
        w = FoldedAsciiWord(w);
        std::memcpy(out, &w, 8);
        out += 8;
        i += 8;
        continue;
      }
    }
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      *out++ = lead == 0 ? '\x01' : text::ToLowerAscii(static_cast<char>(lead));
      ++i;
      continue;
    }
    // Two bytes of UTF-8 (a lead of C2..DF is never too long): their
    // folding looked up.
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      const unsigned c = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      out = text::PutUtf8(out, twoByteFolds[c - 0x80]);
      i += 2;
      continue;
    }
    out = text::PutUtf8(out, FoldAt(text, i, letters));
  }
  return static_cast<size_t>(out - begin);
}

// The key of a text appended to keys: the folded text in the user's
// collation (the folded text itself when the collation cannot make one).
// folded is a buffer the caller reuses from key to key.
void AppendSortKey(std::string_view text, std::wstring& folded, std::wstring& keys) {
  FoldInto(text, folded);
  const locale_t collation = Collation();
  const size_t start = keys.size();
  if (collation) {
    // One pass into room that a key of most collations fits; a second only
    // when it did not.
    keys.resize(start + folded.size() * 4 + 16);
    size_t n = ::wcsxfrm_l(keys.data() + start, folded.c_str(), keys.size() - start, collation);
    if (n != static_cast<size_t>(-1) && n >= keys.size() - start) {
      keys.resize(start + n + 1);
      n = ::wcsxfrm_l(keys.data() + start, folded.c_str(), keys.size() - start, collation);
      if (n >= keys.size() - start) n = static_cast<size_t>(-1);
    }
    if (n != static_cast<size_t>(-1)) {
      keys.resize(start + n);
      return;
    }
    keys.resize(start);
  }
  keys += folded;
}

// The keys are made once, into one buffer, and sorted (as views of it)
// together with the records' places; the records themselves are moved once,
// into their final order, at the end.
template <class Record, class Key>
struct Keyed {
  std::vector<Record>& records;
  std::vector<Key>& keys;
  std::vector<size_t>& places;
  void Swap(size_t a, size_t b) {
    std::swap(places[a], places[b]);
    std::swap(keys[a], keys[b]);
  }
  // Each record of first..last to the place its key was sorted to, in the
  // list itself: along each cycle of the order every record moves one step,
  // the first held aside meanwhile, so the list keeps its room (a staging
  // buffer filled again by the next message needs no new one). A place done
  // is marked as its own.
  void MoveRecords(size_t first, size_t last) {
    for (size_t start = first; start <= last; ++start) {
      if (places[start] == start) continue;
      Record held = std::move(records[start]);
      size_t to = start;
      for (size_t from = places[to]; from != start; from = places[to]) {
        records[to] = std::move(records[from]);
        places[to] = to;
        to = from;
      }
      records[to] = std::move(held);
      places[to] = to;
    }
  }
};

// The rest of a range is put in order through the library's sort when the
// middle pivot has split it badly too often (an input shaped against it
// would otherwise take quadratic time); equal keys may end in any order
// either way.
template <class Record, class Key>
void SortByLibrary(Keyed<Record, Key>& k, size_t first, size_t last) {
  std::vector<size_t> order(last - first + 1);
  for (size_t n = 0; n < order.size(); ++n) order[n] = first + n;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return k.keys[a] < k.keys[b]; });
  std::vector<size_t> places;
  std::vector<Key> keys;
  places.reserve(order.size());
  keys.reserve(order.size());
  for (size_t n : order) {
    places.push_back(k.places[n]);
    keys.push_back(k.keys[n]);
  }
  for (size_t n = 0; n < order.size(); ++n) {
    k.places[first + n] = places[n];
    k.keys[first + n] = keys[n];
  }
}

// i walks up past keys below the pivot, j down past keys above it; the two
// records they stop at are swapped. The smaller side is sorted by a call
// and the larger by the loop, so the stack stays shallow.
template <class Record, class Key>
void SortRange(Keyed<Record, Key>& k, int64_t low, int64_t high, int depthLeft) {
  while (low < high) {
    if (depthLeft-- <= 0) {
      SortByLibrary(k, static_cast<size_t>(low), static_cast<size_t>(high));
      return;
    }
    const Key pivot = k.keys[static_cast<size_t>((low + high) / 2)];
    int64_t i = low;
    int64_t j = high;
    while (i <= j) {
      while (k.keys[static_cast<size_t>(i)] < pivot) ++i;
      while (pivot < k.keys[static_cast<size_t>(j)]) --j;
      if (i <= j) {
        k.Swap(static_cast<size_t>(i), static_cast<size_t>(j));
        ++i;
        --j;
      }
    }
    if (j - low < high - i) {
      if (low < j) SortRange(k, low, j, depthLeft);
      low = i;
    } else {
      if (i < high) SortRange(k, i, high, depthLeft);
      high = j;
    }
  }
}

// A key of bytes that orders exactly as its view does, most often without a
// call to compare memory: head holds the eight bytes that follow what all
// keys of the range begin with (names of one family share a long start),
// high byte first, padded with zero bytes. A key that ends inside them pads
// with the smallest byte, as a shorter key sorts first; equal heads leave it
// to the bytes from there on.
struct HeadedByteKey {
  uint64_t head = 0;
  std::string_view bytes;
  uint32_t restAt = 0;  // where the bytes past the head start (at most their size)

  friend bool operator<(const HeadedByteKey& a, const HeadedByteKey& b) {
    if (a.head != b.head) return a.head < b.head;
    return a.bytes.substr(a.restAt) < b.bytes.substr(b.restAt);
  }
};

// How many bytes every key of keys[first..last] begins with alike: each key
// held against the first, eight bytes at a time, up to the start shared so
// far.
size_t SharedStart(const std::vector<std::string_view>& keys, size_t first, size_t last) {
  const std::string_view base = keys[first];
  size_t shared = base.size();
  for (size_t n = first + 1; n <= last && shared > 0; ++n) {
    const std::string_view key = keys[n];
    const size_t most = std::min(shared, key.size());
    size_t same = 0;
    for (; same + 8 <= most; same += 8) {
      const uint64_t a = LoadWord(base.data() + same);
      const uint64_t b = LoadWord(key.data() + same);
      if (a == b) continue;
      // The first byte that differs, in the order of the text.
      const uint64_t differ = a ^ b;
      same += static_cast<size_t>(std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                                              : std::countl_zero(differ)) /
              8;
      break;
    }
    if (same + 8 > most)
      while (same < most && base[same] == key[same]) ++same;
    shared = same;
  }
  return shared;
}

HeadedByteKey HeadedKey(std::string_view bytes, size_t shared) {
  HeadedByteKey key;
  key.bytes = bytes;
  const size_t end = std::min(bytes.size(), shared + 8);
  for (size_t at = shared; at < shared + 8; ++at)
    key.head = (key.head << 8) | (at < end ? static_cast<unsigned char>(bytes[at]) : 0u);
  key.restAt = static_cast<uint32_t>(end);
  return key;
}

// A key's head and where the key stands, for a sort by heads alone.
struct HeadAt {
  uint64_t head;
  uint32_t at;
};

// What a sort works in, kept from sort to sort on each thread so that a
// list sorted again (each message of a book) allocates nothing; a list far
// above the usual size gives its room back when done.
template <class Char>
struct SortScratch {
  std::basic_string<Char> buffer;
  std::vector<size_t> ends;
  std::vector<size_t> places;
  std::vector<std::basic_string_view<Char>> keys;
  std::vector<HeadedByteKey> headed;
  std::vector<HeadAt> heads;
  std::vector<HeadAt> headsSpare;
  std::vector<size_t> placesSorted;
  std::vector<HeadedByteKey> headedSorted;
};

// Below this many keys the sort's own steps cost less than the radix
// passes, which look at every key eight times.
constexpr size_t kRadixFrom = 256;

// The heads of keys[first..last] in ascending order, equal heads in the
// order of their places: eight stable passes of one byte each, the lowest
// first, each skipped when every head has the same byte there.
void SortHeads(const std::vector<HeadedByteKey>& keys, size_t first, size_t last, std::vector<HeadAt>& heads,
               std::vector<HeadAt>& spare) {
  const size_t n = last - first + 1;
  heads.resize(n);
  spare.resize(n);
  std::array<std::array<uint32_t, 256>, 8> counts{};
  for (size_t i = 0; i < n; ++i) {
    const uint64_t head = keys[first + i].head;
    heads[i] = HeadAt{head, static_cast<uint32_t>(first + i)};
    for (int byte = 0; byte < 8; ++byte) ++counts[byte][(head >> (8 * byte)) & 0xFF];
  }
  for (int byte = 0; byte < 8; ++byte) {
    std::array<uint32_t, 256>& count = counts[byte];
    if (count[(heads[0].head >> (8 * byte)) & 0xFF] == n) continue;  // the same byte in every head
    uint32_t start = 0;
    for (uint32_t& c : count) start += std::exchange(c, start);
    for (const HeadAt& h : heads) spare[count[(h.head >> (8 * byte)) & 0xFF]++] = h;
    heads.swap(spare);
  }
}

// keys[first..last] in order when no two keys are equal, the places moved
// with them; true then. Distinct keys have one order, whichever sort finds
// it, so this one sorts by the heads in passes over bytes, without a
// compare per step (only keys of one head are compared by the rest of
// their bytes). Equal keys are left to the sort that has always placed
// them (false, nothing moved): where such keys end is that sort's.
template <class Record, class Char>
bool SortDistinctKeys(Keyed<Record, HeadedByteKey>& k, size_t first, size_t last, SortScratch<Char>& scratch) {
  std::vector<HeadAt>& heads = scratch.heads;
  SortHeads(k.keys, first, last, heads, scratch.headsSpare);
  auto rest = [&](const HeadAt& h) {
    const HeadedByteKey& key = k.keys[h.at];
    return key.bytes.substr(key.restAt);
  };
  for (size_t run = 0; run < heads.size();) {
    size_t end = run + 1;
    while (end < heads.size() && heads[end].head == heads[run].head) ++end;
    if (end - run > 1) {
      std::sort(heads.begin() + run, heads.begin() + end,
                [&](const HeadAt& a, const HeadAt& b) { return rest(a) < rest(b); });
      for (size_t i = run + 1; i < end; ++i)
        if (rest(heads[i - 1]) == rest(heads[i])) return false;
    }
    run = end;
  }
  std::vector<size_t>& places = scratch.placesSorted;
  std::vector<HeadedByteKey>& keys = scratch.headedSorted;
  places.clear();
  keys.clear();
  for (const HeadAt& h : heads) {
    places.push_back(k.places[h.at]);
    keys.push_back(k.keys[h.at]);
  }
  std::copy(places.begin(), places.end(), k.places.begin() + static_cast<ptrdiff_t>(first));
  std::copy(keys.begin(), keys.end(), k.keys.begin() + static_cast<ptrdiff_t>(first));
  return true;
}

constexpr size_t kScratchKeptUpTo = 20'000;

template <class Char>
SortScratch<Char>& ScratchOfThisThread() {
  static thread_local SortScratch<Char> scratch;
  return scratch;
}

// The keys of list[low..high] made into one buffer (used =
// appendKey(text, buffer, used) for each, the buffer's size perhaps beyond
// the keys), then sorted (as views of it) and the records moved.
// With order given, the records stay where they are and order receives
// their sorted places (order[i - low]: the place of the record sorted to i).
template <class Record, class KeyText, class Char, class AppendKey>
void SortRecordsBy(std::vector<Record>& list, int32_t low, int32_t high, KeyText keyText,
                   SortScratch<Char>& scratch, AppendKey appendKey, std::vector<size_t>* order = nullptr) {
  using Key = std::basic_string_view<Char>;
  std::basic_string<Char>& buffer = scratch.buffer;
  size_t used = 0;
  scratch.ends.resize(list.size());
  scratch.places.resize(list.size());
  scratch.keys.resize(list.size());
  Keyed<Record, Key> k{list, scratch.keys, scratch.places};
  // Where each key starts and ends in the one buffer; views are taken once
  // the buffer is whole (growing it moves it).
  std::vector<size_t>& ends = scratch.ends;
  for (int32_t n = low; n <= high; ++n) {
    const size_t at = static_cast<size_t>(n);
    used = appendKey(keyText(list[at]), buffer, used);
    ends[at] = used;
    k.places[at] = at;
  }
  for (size_t at = static_cast<size_t>(low), start = 0; at <= static_cast<size_t>(high); start = ends[at++])
    k.keys[at] = Key(buffer).substr(start, ends[at] - start);
  // Twice the depth of an even split.
  const int depth = 2 * (std::bit_width(static_cast<size_t>(high - low) + 1) + 1);
  if constexpr (std::is_same_v<Key, std::string_view>) {
    // Keys of bytes are compared by their heads first: the same order, the
    // same steps of the sort.
    scratch.headed.resize(list.size());
    Keyed<Record, HeadedByteKey> headed{list, scratch.headed, k.places};
    const size_t shared = SharedStart(k.keys, static_cast<size_t>(low), static_cast<size_t>(high));
    for (size_t at = static_cast<size_t>(low); at <= static_cast<size_t>(high); ++at)
      headed.keys[at] = HeadedKey(k.keys[at], shared);
    const size_t first = static_cast<size_t>(low), last = static_cast<size_t>(high);
    if (last - first + 1 < kRadixFrom || !SortDistinctKeys(headed, first, last, scratch))
      SortRange(headed, low, high, depth);
  } else {
    SortRange(k, low, high, depth);
  }
  if (order)
    order->assign(k.places.begin() + low, k.places.begin() + high + 1);
  else
    k.MoveRecords(static_cast<size_t>(low), static_cast<size_t>(high));
  if (list.size() > kScratchKeptUpTo) scratch = SortScratch<Char>{};
}

template <class Record, class KeyText>
void SortRecords(std::vector<Record>& list, int32_t low, int32_t high, KeyText keyText,
                 std::vector<size_t>* order = nullptr) {
  if (low < 0 || low >= high || static_cast<size_t>(high) >= list.size()) return;
  if (CollationByCharacterValue()) {
    SortRecordsBy(list, low, high, keyText, ScratchOfThisThread<char>(), AppendValueKey, order);
    return;
  }
  std::wstring folded;
  SortRecordsBy(
      list, low, high, keyText, ScratchOfThisThread<wchar_t>(),
      [&](std::string_view text, std::wstring& keys, size_t used) {
        keys.resize(used);
        AppendSortKey(text, folded, keys);
        return keys.size();
      },
      order);
}

int32_t LastIndex(size_t size) { return size == 0 ? -1 : static_cast<int32_t>(std::min<size_t>(size - 1, INT32_MAX)); }

std::string CallKey(const CallEntry& c) { return c.date + c.time + c.number; }
std::string SmsKey(const SmsEntry& s) { return s.date + s.time; }

}  // namespace

std::wstring PhoneSortKey(std::string_view text) {
  std::wstring folded, key;
  AppendSortKey(text, folded, key);
  return key;
}

bool PhoneSortsByValue() { return CollationByCharacterValue(); }

std::string PhoneValueKey(std::string_view text) {
  std::string key;
  key.resize(AppendValueKey(text, key, 0));
  return key;
}

void SortContacts(std::vector<Contact>& list) { SortContacts(list, 0, LastIndex(list.size())); }
void SortContacts(std::vector<Contact>& list, int32_t low, int32_t high) {
  SortRecords(list, low, high, [](const Contact& c) -> const std::string& { return c.Name; });
}

void ContactSortOrder(std::vector<Contact>& list, std::vector<size_t>& order) {
  order.resize(list.size());
  std::iota(order.begin(), order.end(), size_t{0});  // a list of one record, or none, is in order
  SortRecords(list, 0, LastIndex(list.size()), [](const Contact& c) -> const std::string& { return c.Name; }, &order);
}

void SortCalls() { SortCalls(0, LastIndex(app().phone.CallStaging.size())); }
void SortCalls(int32_t low, int32_t high) { SortRecords(app().phone.CallStaging, low, high, CallKey); }

void SortSms() { SortSms(0, LastIndex(app().phone.SmsStaging.size())); }
void SortSms(int32_t low, int32_t high) { SortRecords(app().phone.SmsStaging, low, high, SmsKey); }

}  // namespace dw
