// SortContacts of 5,000 contacts with mixed-case names in random order, set
// against std::sort ordering the same records by the same keys (made the
// same way, in the same iteration): counter "ratio" = SortContacts time /
// std::sort time (goal: 2 or less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "phone/state/PhoneSorts.h"
#include "support/TakeTurns.h"

namespace {

constexpr int kContacts = 5'000;

std::vector<dw::Contact> Phonebook() {
  static const char* const kFirst[] = {"anna", "Bernd", "carla", "Dieter", "Eva", "frank", "Gül", "Hans", "Ines",
                                       "jörg", "Karl", "lena", "Marc", "nina", "Olaf", "Paula", "Özlem", "Rita"};
  static const char* const kLast[] = {"Schmidt", "müller", "Weber", "wagner", "Becker", "hoffmann", "Schäfer",
                                      "koch", "Richter", "Klein", "wolf", "Neumann", "schwarz", "Zimmermann"};
  std::mt19937 random(2009);
  std::vector<dw::Contact> book;
  book.reserve(kContacts);
  for (int i = 0; i < kContacts; ++i) {
    dw::Contact c;
    c.Name = std::string(kLast[random() % std::size(kLast)]) + ", " + kFirst[random() % std::size(kFirst)] + " " +
             std::to_string(random() % 1000);
    c.PhoneMobil = "+49 170 " + std::to_string(1000000 + random() % 9000000);
    c.City = "Berlin";
    book.push_back(std::move(c));
  }
  return book;
}

// The baseline: the same keys, then the library's sort of key and record.
void LibrarySort(std::vector<dw::Contact>& list) {
  std::vector<std::pair<std::wstring, dw::Contact>> keyed;
  keyed.reserve(list.size());
  for (dw::Contact& c : list) keyed.emplace_back(dw::PhoneSortKey(c.Name), std::move(c));
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < list.size(); ++i) list[i] = std::move(keyed[i].second);
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_SortContacts_5000(benchmark::State& state) {
  const std::vector<dw::Contact> book = Phonebook();
  double ours = 0, baseline = 0;
  dw::bench::TakeTurns turns;
  for (auto _ : state) {
    std::vector<dw::Contact> a = book, b = book;
    auto timeOurs = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      dw::SortContacts(a);
      ours += Seconds(t0, std::chrono::steady_clock::now());
    };
    auto timeBaseline = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      LibrarySort(b);
      baseline += Seconds(t0, std::chrono::steady_clock::now());
    };
    turns.Run(timeOurs, timeBaseline);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
    if (dw::PhoneSortKey(a.front().Name) != dw::PhoneSortKey(b.front().Name) ||
        dw::PhoneSortKey(a.back().Name) != dw::PhoneSortKey(b.back().Name))
      state.SkipWithError("the two sorts disagree");
  }
  state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
}
BENCHMARK(BM_SortContacts_5000)->Unit(benchmark::kMillisecond);

}  // namespace
