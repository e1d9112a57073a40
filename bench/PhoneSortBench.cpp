// SortContacts of 5,000 contacts with mixed-case names in random order, set
// against a fair sort of the same records by the same keys, made the same
// way in the same iteration: std::sort of the records' indices by their
// keys, then one move per record into its place. Counter "ratio" =
// SortContacts time / that sort's time (goal: 2 or less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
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

// The baseline, a fair sort: the same keys, the library's sort of the
// records' indices by them, then each record moved once into its place.
void LibrarySort(std::vector<dw::Contact>& list) {
  std::vector<std::wstring> keys;
  keys.reserve(list.size());
  for (const dw::Contact& c : list) keys.push_back(dw::PhoneSortKey(c.Name));
  std::vector<uint32_t> order(list.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  std::vector<dw::Contact> sorted;
  sorted.reserve(list.size());
  for (const uint32_t i : order) sorted.push_back(std::move(list[i]));
  list = std::move(sorted);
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
