/*
 * Derives the calendar from a steady time moved by hand. SetLocal pairs the current steady time
 * with the given date as milliseconds since 1970, and Local adds the steady time passed since then
 * and splits the sum into fields.
 */
#include "platform/loop/FakeClock.h"

namespace dw::platform {

namespace {
using namespace std::chrono;

milliseconds SinceEpoch(const LocalDateTime& t) {
  // Months are counted from year 0 so that out-of-range fields roll over.
  const long long totalMonths = static_cast<long long>(t.year) * 12 + (t.month - 1);
  // Rounds down, as plain division would round a negative count towards zero. Month 13 of 2000 is
  // 24012 months: year 2001, month 1.
  const long long y = totalMonths >= 0 ? totalMonths / 12 : (totalMonths - 11) / 12;
  const unsigned m = static_cast<unsigned>(totalMonths - y * 12) + 1;
  // Days are added to the first of the month, so 31 April becomes 1 May.
  const sys_days first = year_month_day{year{static_cast<int>(y)}, month{m}, day{1}};
  return duration_cast<milliseconds>(first.time_since_epoch()) + days{t.day - 1} + hours{t.hour} +
         minutes{t.minute} + seconds{t.second} + milliseconds{t.millisecond};
}

}  // namespace

FakeClock::FakeClock() : now_(SteadyTime{} + hours{1000}), localSetAt_(now_) {
  SetLocal(LocalDateTime{2000, 1, 1, 12, 0, 0, 0});
}

void FakeClock::Advance(nanoseconds d) {
  if (d > nanoseconds::zero()) now_ += duration_cast<SteadyTime::duration>(d);
}

void FakeClock::SetLocal(const LocalDateTime& local) {
  localSetAt_ = now_;
  localBase_ = SinceEpoch(local);
}

LocalDateTime FakeClock::Local() const {
  const milliseconds t = localBase_ + duration_cast<milliseconds>(now_ - localSetAt_);
  // floor keeps the time of day positive before 1970: -1 ms is 23:59:59.999 of the day before.
  const sys_days day = floor<days>(sys_time<milliseconds>{t});
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> hms{t - duration_cast<milliseconds>(day.time_since_epoch())};
  return LocalDateTime{static_cast<int>(ymd.year()),          static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(hms.hours().count()),
                       static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()),
                       static_cast<int>(hms.subseconds().count())};
}

}  // namespace dw::platform
