/*
 * Turns a moment into text, either in the system's short forms or by a format of letter
 * placeholders. The public functions first pass the moment through MakeMoment, which checks it and
 * works out weekday, day of the year and week; an impossible moment gives an empty text.
 * FormatClock then lets a Formatter walk the format from left to right, each step adding to the
 * output and answering where the next one starts. What an "m" means depends on the placeholders
 * before it, so the order of the steps matters. Names, markers and separators come from the
 * current locale.
 */
#include "values/ClockFormat.h"

#include <langinfo.h>

#include <cctype>
#include <chrono>
#include <ctime>

#include "shell/Text.h"

namespace dw {

namespace {

// The calendar facts of one moment that the placeholders need.
struct Moment {
  platform::LocalDateTime t;
  std::tm tm{};
  int weekday = 0;    // 0 = Sunday
  int dayOfYear = 0;  // 1 = 1 January
  int week = 0;       // 1 = the week holding 1 January
};

// Checks everything before writing, so a refused moment leaves m as it was. The calendar check
// also catches days such as 30 February, and second 60 is let through for leap seconds.
bool MakeMoment(const platform::LocalDateTime& t, Moment& m) {
  using namespace std::chrono;
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
  if (!date.ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60)
    return false;
  const sys_days days{date};
  const sys_days newYear{year{t.year} / January / 1};
  m.t = t;
  m.weekday = static_cast<int>(weekday{days}.c_encoding());
  m.dayOfYear = static_cast<int>((days - newYear).count()) + 1;
  const int newYearWeekday = static_cast<int>(weekday{newYear}.c_encoding());
  // Weeks start on Sunday and the first may be short. If 1 January is a Wednesday (3), day 4 gives
  // (3 + 3) / 7 + 1 = 1 and Sunday, day 5, gives (4 + 3) / 7 + 1 = 2.
  m.week = (m.dayOfYear - 1 + newYearWeekday) / 7 + 1;
  m.tm.tm_year = t.year - 1900;
  m.tm.tm_mon = t.month - 1;
  m.tm.tm_mday = t.day;
  m.tm.tm_hour = t.hour;
  m.tm.tm_min = t.minute;
  m.tm.tm_sec = t.second;
  m.tm.tm_wday = m.weekday;
  m.tm.tm_yday = m.dayOfYear - 1;
  // Negative means it is not known whether summer time applies.
  m.tm.tm_isdst = -1;
  return true;
}

std::string Strftime(const char* pattern, const std::tm& tm) {
  char buffer[256];
  const size_t n = std::strftime(buffer, sizeof buffer, pattern, &tm);
  // The count is 0 when the text does not fit, and the buffer's content is then unspecified;
  // building from the count gives an empty text instead.
  return std::string(buffer, n);
}

std::string Padded(int value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// The first punctuation character of a system form: its separator.
char SeparatorOf(const std::string& form, char fallback) {
  // The cast is needed because ispunct is undefined for negative values, which bytes of non-ASCII
  // text can be.
  for (char c : form)
    if (std::ispunct(static_cast<unsigned char>(c))) return c;
  return fallback;
}

std::string LongDateText(const Moment& m) {
  // The name constants follow one another with Sunday and January first, so weekday and month - 1
  // serve as offsets. The order of the parts is fixed; only the names follow the locale.
  return std::string(nl_langinfo(static_cast<nl_item>(DAY_1 + m.weekday))) + ", " +
         nl_langinfo(static_cast<nl_item>(MON_1 + m.t.month - 1)) + " " + std::to_string(m.t.day) + ", " +
         std::to_string(m.t.year);
}

// The length of the run of letter c (any case) at i.
size_t RunLength(std::string_view f, size_t i) {
  const char c = text::ToLowerAscii(f[i]);
  size_t n = 0;
  while (i + n < f.size() && text::ToLowerAscii(f[i + n]) == c) ++n;
  return n;
}

// An AM/PM placeholder at i: its length, 0 for none.
size_t MarkerLength(std::string_view f, size_t i) {
  if (text::IStartsWith(f.substr(i), "am/pm")) return 5;
  if (text::IStartsWith(f.substr(i), "ampm")) return 4;
  if (text::IStartsWith(f.substr(i), "a/p")) return 3;
  return 0;
}

// Looks through the whole format in advance, because in "h:nn am/pm" the hour is written before
// the marker is reached. It skips quoted and escaped text just as Step does, so a marker inside
// quotes does not switch to twelve hours.
bool HasMarker(std::string_view f) {
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '"') {
      const size_t end = f.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      i = end;
    } else if (f[i] == '\\') {
      ++i;
    } else if (MarkerLength(f, i)) {
      return true;
    }
  }
  return false;
}

// The marker in the spelling of the placeholder: "AM/PM" gives "PM",
// "am/pm" "pm", "A/P" "P", "AMPM" the system's own marker.
std::string Marker(std::string_view placeholder, bool afternoon) {
  // The placeholder's length tells the three spellings apart. In the five-letter form the
  // afternoon half starts at 3, after "AM/".
  if (placeholder.size() == 4) return nl_langinfo(afternoon ? PM_STR : AM_STR);
  if (placeholder.size() == 3) return std::string(1, placeholder[afternoon ? 2 : 0]);
  return std::string(placeholder.substr(afternoon ? 3 : 0, 2));
}

// Holds a view of the format and a reference to the moment, so both must outlive it. It is meant
// for one Run, as the output and the hour flag are not reset.
class Formatter {
 public:
  Formatter(std::string_view format, const Moment& m) : f_(format), m_(m), twelveHours_(HasMarker(format)) {}

  std::string Run() {
    // Each step answers an index beyond i, so the loop ends. A backslash at the very end answers
    // one past the size, which the test also stops.
    for (size_t i = 0; i < f_.size();) i = Step(i);
    return out_;
  }

 private:
  // Formats the placeholder or character at i; answers where the next begins.
  size_t Step(size_t i) {
    const char c = f_[i];
    if (c == '"') {
      const size_t end = f_.find('"', i + 1);
      out_ += f_.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      return end == std::string_view::npos ? f_.size() : end + 1;
    }
    if (c == '\\') {
      if (i + 1 < f_.size()) out_ += f_[i + 1];
      return i + 2;
    }
    if (c == ':') {
      out_ += TimeSeparator();
      return i + 1;
    }
    if (c == '/') {
      out_ += DateSeparator();
      return i + 1;
    }
    // Must come before the single letters: otherwise the "a" would be copied as text and the "m"
    // taken for a month or minutes.
    if (const size_t marker = MarkerLength(f_, i)) {
      out_ += Marker(f_.substr(i, marker), m_.t.hour >= 12);
      return i + marker;
    }
    const size_t run = RunLength(f_, i);
    switch (text::ToLowerAscii(c)) {
      // Runs are cut to the longest form, and the letters left over start a new placeholder.
      case 'd': return i + Days(std::min<size_t>(run, 6));
      case 'w': return i + Weeks(std::min<size_t>(run, 2));
      case 'm': return i + Months(std::min<size_t>(run, 4));
      case 'q': return Placed(i, 1, std::to_string((m_.t.month - 1) / 3 + 1));
      case 'y': return i + Years(run);
      case 'h': {
        const size_t n = std::min<size_t>(run, 2);
        int hour = m_.t.hour;
        // On the twelve-hour clock 0 and 12 both show 12, and 13 shows 1.
        if (twelveHours_) hour = hour % 12 == 0 ? 12 : hour % 12;
        out_ += n == 2 ? Padded(hour, 2) : std::to_string(hour);
        afterHour_ = true;
        return i + n;
      }
      case 'n': return Placed(i, std::min<size_t>(run, 2), Two(m_.t.minute, run));
      case 's': return Placed(i, std::min<size_t>(run, 2), Two(m_.t.second, run));
      case 't':
        // Fewer than five are no placeholder; they drop out of the switch and are copied as plain
        // letters.
        if (run >= 5) return Placed(i, 5, TimeText(m_.t));
        break;
      case 'c': return Placed(i, 1, ShortDateText(m_.t) + " " + TimeText(m_.t));
      default: break;
    }
    // Plain characters leave the hour flag alone, so the "mm" in "hh.mm" still means minutes.
    out_ += c;
    return i + 1;
  }

  // A placeholder other than an hour: a following m is a month again.
  void Put(const std::string& value) {
    out_ += value;
    afterHour_ = false;
  }
  size_t Placed(size_t i, size_t length, const std::string& value) {
    Put(value);
    return i + length;
  }

  static std::string Two(int value, size_t run) { return run >= 2 ? Padded(value, 2) : std::to_string(value); }

  size_t Days(size_t n) {
    std::string value;
    switch (n) {
      case 1: value = std::to_string(m_.t.day); break;
      case 2: value = Padded(m_.t.day, 2); break;
      case 3: value = nl_langinfo(static_cast<nl_item>(ABDAY_1 + m_.weekday)); break;
      case 4: value = nl_langinfo(static_cast<nl_item>(DAY_1 + m_.weekday)); break;
      case 5: value = ShortDateText(m_.t); break;
      default: value = LongDateText(m_); break;
    }
    Put(value);
    return n;
  }

  size_t Weeks(size_t n) {
    // One w gives the weekday from 1 for Sunday to 7 for Saturday, two give the week of the year.
    Put(std::to_string(n == 1 ? m_.weekday + 1 : m_.week));
    return n;
  }

  size_t Months(size_t n) {
    // Straight after an hour, "m" and "mm" are minutes; longer runs stay month names. Clearing the
    // flag makes the next one a month: at 14:05 on 7 March, "hh.mm dd.mm" gives "14.05 07.03".
    if (n <= 2 && afterHour_) {
      out_ += Two(m_.t.minute, n);
      afterHour_ = false;
      return n;
    }
    std::string value;
    switch (n) {
      case 1: value = std::to_string(m_.t.month); break;
      case 2: value = Padded(m_.t.month, 2); break;
      case 3: value = nl_langinfo(static_cast<nl_item>(ABMON_1 + m_.t.month - 1)); break;
      default: value = nl_langinfo(static_cast<nl_item>(MON_1 + m_.t.month - 1)); break;
    }
    Put(value);
    return n;
  }

  // "yyyy" four digits, "yy" two, "y" the day of the year; a longer run
  // takes the longest form first.
  size_t Years(size_t run) {
    if (run >= 4) {
      Put(std::to_string(m_.t.year));
      return 4;
    }
    if (run >= 2) {
      // The second remainder keeps years below zero in range: -5 gives -5, then 95.
      Put(Padded(((m_.t.year % 100) + 100) % 100, 2));
      return 2;
    }
    Put(std::to_string(m_.dayOfYear));
    return 1;
  }

  char TimeSeparator() {
    // Zero means not looked up yet, so the system form is made at most once per Formatter, and
    // only if the format has a separator.
    if (!timeSeparator_) timeSeparator_ = SeparatorOf(TimeText(m_.t), ':');
    return timeSeparator_;
  }
  char DateSeparator() {
    if (!dateSeparator_) dateSeparator_ = SeparatorOf(ShortDateText(m_.t), '/');
    return dateSeparator_;
  }

  std::string_view f_;
  const Moment& m_;
  const bool twelveHours_;
  // Set by an hour, cleared by the next placeholder that goes through Put and by minutes written
  // as "m".
  bool afterHour_ = false;
  char timeSeparator_ = 0;
  char dateSeparator_ = 0;
  std::string out_;
};

}  // namespace

std::string ShortDateText(const platform::LocalDateTime& when) {
  Moment m;
  // %x here and %X below follow the locale the program has set for times.
  return MakeMoment(when, m) ? Strftime("%x", m.tm) : std::string();
}

std::string TimeText(const platform::LocalDateTime& when) {
  Moment m;
  return MakeMoment(when, m) ? Strftime("%X", m.tm) : std::string();
}

std::string FormatClock(std::string_view format, const platform::LocalDateTime& when) {
  Moment m;
  if (!MakeMoment(when, m)) return {};
  return Formatter(format, m).Run();
}

}  // namespace dw
