// Showing a call log of 2,000 calls on the phone screen: FillPhoneList of
// list 3 (every call, newest first), where half the calls are stored under
// their number and get their name looked up in a book of 500 contacts
// (a third of them match), set against adding the same 2,000 row texts
// to a touch list alone, timed in the same iteration: counter "ratio" =
// fill time / plain add time (goal: 3 or less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "phone/PhoneList.h"
#include "screen/SkinForm.h"
#include "shell/App.h"
#include "support/HeadlessBench.h"
#include "support/TakeTurns.h"
#include "touchlist/TouchList.h"
#include "values/PhoneCodes.h"

namespace {

constexpr int kCalls = 2'000;
constexpr int kContacts = 500;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

std::string Number(int i) { return "+49 170 " + std::to_string(1000000 + i * 37); }

void MakeLists(dw::PhoneState& p) {
  p.IntContactList.clear();
  for (int i = 0; i < kContacts; ++i) {
    dw::Contact c;
    c.Name = "Contact " + std::to_string(i);
    c.PhoneHome = "030 " + std::to_string(5000000 + i);
    c.PhoneMobil = Number(i * 3);
    p.IntContactList.push_back(std::move(c));
  }
  static const char* const kKinds[] = {"in", "out", "missed"};
  p.CallList.clear();
  for (int i = 0; i < kCalls; ++i) {
    const std::string number = Number(i % (kContacts * 3));
    dw::CallEntry call;
    call.number = number;
    call.name = i % 2 ? number : "Named " + std::to_string(i);
    call.date = "2009/04/" + std::to_string(10 + i % 19);
    call.time = "12:" + std::to_string(10 + i % 50);
    call.kind = kKinds[i % 3];
    p.CallList.push_back(std::move(call));
  }
  p.IntListLoaded = p.CallsLoaded = true;
  p.UnknownCallerText = "Unknown";
  p.PhoneListTitles[dw::phonelist::kAllCalls] = "All calls";
}

void BM_FillCallList_2000(benchmark::State& state) {
  const std::unique_ptr<dw::platform::Runtime> runtime = dw::bench::StartHeadlessApp();
  dw::App& a = dw::app();
  a.shell.dateformat = "dd.mm.yyyy";
  dw::InstallPhoneValues();
  dw::ScreenHandle calls = dw::NewScreen();
  calls->Tag = "calls.skin";
  calls->ShowPB = true;
  calls->CurInList = dw::phonelist::kAllCalls;
  a.screen.Screens.push_back(calls);
  a.screen.CurScreen = "calls.skin";
  MakeLists(a.phone);
  const std::vector<dw::CallEntry> stored = a.phone.CallList;

  // The texts the fill shows, taken from one fill.
  dw::FillPhoneList(dw::phonelist::kAllCalls);
  std::vector<std::string> rows;
  for (int32_t i = 0; i <= calls->PB->Max(); ++i) rows.push_back(calls->PB->GetItem(i));
  dw::TouchList& plain = *calls->DL;

  double ours = 0, baseline = 0;
  dw::bench::TakeTurns turns;
  for (auto _ : state) {
    a.phone.CallList = stored;  // every fill resolves the names afresh
    auto timeOurs = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      dw::FillPhoneList(dw::phonelist::kAllCalls);
      ours += Seconds(t0, std::chrono::steady_clock::now());
    };
    auto timeBaseline = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      plain.Clear();
      for (const std::string& row : rows) plain.AddItem(row);
      baseline += Seconds(t0, std::chrono::steady_clock::now());
    };
    turns.Run(timeOurs, timeBaseline);
    if (calls->PB->Max() != plain.Max() || calls->PB->GetItem(kCalls - 1) != plain.GetItem(kCalls - 1))
      state.SkipWithError("the two lists disagree");
  }
  state.counters["rows"] = calls->PB->Max() + 1;
  state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
  calls = {};
  dw::ResetApp();
}
BENCHMARK(BM_FillCallList_2000)->Unit(benchmark::kMillisecond);

}  // namespace
