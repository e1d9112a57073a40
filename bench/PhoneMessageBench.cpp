// One phone-book message of n contacts (three numbers each, an entry per
// number, in random order; 667 to 10,000 contacts) handled by OnPhoneMessage: parsed, merged by name
// into the staging buffer, sorted and copied to the phone's book. Set
// against pugixml alone parsing the same text (its document freed, as ours
// is), in the same iteration:
// counter "ratio" = ours / pugixml's (goal: 3 or less), with the times of
// both per message. The staging buffer is emptied before each message as
// the book's request empties it (not timed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "phone/PhoneMessages.h"
#include "shell/App.h"
#include "support/TakeTurns.h"

namespace {

std::string PhoneBookText(int entries) {
  std::mt19937 random(2009);
  static const char* const kTypes[] = {"/H", "/M", "/W"};
  std::vector<std::string> list;
  for (int i = 0; i < entries; ++i) {
    const int contact = i / 3;
    list.push_back("<PhoneBookEntry><Name>Müller, Jörg " + std::to_string(contact * 7919 % 100000) +
                      "</Name><Type>" + kTypes[i % 3] + "</Type><Number>+49 170 " +
                      std::to_string(1000000 + random() % 9000000) + "</Number></PhoneBookEntry>");
  }
  std::shuffle(list.begin(), list.end(), random);
  std::string text = "<PhoneControl.NET><PhoneBook id=\"ME\">";
  for (const std::string& e : list) text += e;
  return text + "</PhoneBook></PhoneControl.NET>";
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The argument: contacts in the book.
void BM_PhoneBookMessage(benchmark::State& state) {
  const int contacts = static_cast<int>(state.range(0));
  const int entries = contacts * 3;
  dw::ResetApp();
  dw::PhoneState& p = dw::app().phone;
  p.PhoneBookIds = {"ME"};
  p.PhoneLinkUp = true;
  const std::string text = PhoneBookText(entries);
  double ours = 0, baseline = 0;
  dw::bench::TakeTurns turns;
  for (auto _ : state) {
    dw::EmptyPhoneList(p.PhoneBookStaging);
    auto timeOurs = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      dw::OnPhoneMessage(text);
      ours += Seconds(t0, std::chrono::steady_clock::now());
    };
    auto timeBaseline = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      {
        // Freed inside the time, as ours frees its document before it returns.
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(doc.first_child());
      }
      baseline += Seconds(t0, std::chrono::steady_clock::now());
    };
    turns.Run(timeOurs, timeBaseline);
    if (p.PhoneContactList.size() != static_cast<size_t>(contacts)) state.SkipWithError("the book did not load whole");
  }
  state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
  // The two sides' times per message, in microseconds.
  const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["ours_us"] = ours / iterations * 1e6;
  state.counters["pugixml_us"] = baseline / iterations * 1e6;
  dw::ResetApp();
}
BENCHMARK(BM_PhoneBookMessage)->Arg(667)->Arg(3'334)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
