// The phone list files with 5,000 contacts (INTERNALPB.XML) and 2,000 text
// messages (SMS.XML): SavePhoneListsXml then LoadContactsXml and LoadSmsXml,
// set against pugixml alone parsing the same two files from disk and saving
// the same documents (save_file), in the same iteration: counter "ratio" =
// ours / pugixml's (goal: 2 or less). Ours builds the documents from the
// lists, writes each through the atomic writer (flushed to disk before the
// rename) and, after the lists are emptied as the link's start empties them
// (not timed), fills them back. The baseline saves as ours does: into a
// file beside the target, flushed to disk, renamed over it, the folder
// flushed. DW_BENCH_FOLDER chooses the folder (default: the temporary
// folder; /dev/shm shows the work without the disk).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "phone/PhoneListFiles.h"
#include "shell/App.h"
#include "support/TakeTurns.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBenchContacts = 5'000;
constexpr int kBenchMessages = 2'000;

fs::path BenchFolder() {
  const char* chosen = std::getenv("DW_BENCH_FOLDER");
  const fs::path base = chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
  fs::path folder = base / ("dw-phonelists-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

void FillLists(dw::PhoneState& p) {
  std::mt19937 random(2009);
  p.IntContactList.clear();
  for (int i = 0; i < kBenchContacts; ++i) {
    dw::Contact c;
    c.Name = "Müller, Jörg " + std::to_string(random() % 100000);
    c.PhoneMobil = "+49 170 " + std::to_string(1000000 + random() % 9000000);
    c.PhoneHome = "030 " + std::to_string(random() % 10000000);
    c.EMail = "joerg" + std::to_string(i) + "@example.org";
    c.Street = "Hauptstraße " + std::to_string(i % 200);
    c.City = "Berlin";
    c.ZIP = "10115";
    c.Country = "Germany";
    p.IntContactList.push_back(std::move(c));
  }
  p.SmsInList.clear();
  p.SmsSentList.clear();
  for (int i = 0; i < kBenchMessages; ++i) {
    dw::SmsEntry s{"Anna " + std::to_string(i), "+49 171 " + std::to_string(random() % 10000000),
                   "Bin gleich da, noch " + std::to_string(i % 60) + " Minuten & dann <sofort> los. Grüße",
                   "2009/04/20", "10:" + std::to_string(10 + i % 50), "in "};
    (i % 4 ? p.SmsInList : p.SmsSentList).push_back(std::move(s));
  }
  dw::EmptyPhoneList(p.SmsOutList);
  dw::EmptyPhoneList(p.SmsArchiveList);
  p.IntListLoaded = p.SmsLoaded = true;
}

// pugixml's save as a careful program makes it: a file beside the target,
// flushed to disk and renamed over it, then the folder flushed so that the
// rename lasts too.
void SaveFlushed(const pugi::xml_document& doc, const std::string& target) {
  const std::string temp = target + ".new";
  doc.save_file(temp.c_str(), "", pugi::format_raw);
  const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  ::rename(temp.c_str(), target.c_str());
  const int dir = ::open(fs::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_PhoneListFiles_5000Contacts_2000Sms(benchmark::State& state) {
  dw::ResetApp();
  const fs::path folder = BenchFolder();
  dw::PhoneState& p = dw::app().phone;
  p.IntContactFile = (folder / "INTERNALPB.XML").string();
  p.SmsFile = (folder / "SMS.XML").string();
  const std::string copyContacts = (folder / "copy-INTERNALPB.XML").string();
  const std::string copySms = (folder / "copy-SMS.XML").string();
  dw::app().shell.phonebooksencoding = "UTF-8";
  FillLists(p);
  const size_t contacts = p.IntContactList.size();
  double ours = 0, baseline = 0, saving = 0;
  dw::bench::TakeTurns turns;
  for (auto _ : state) {
    auto timeOurs = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      dw::SavePhoneListsXml();
      const double saved = Seconds(t0, std::chrono::steady_clock::now());
      saving += saved;
      // The lists as the link's start leaves them, then the reads that
      // fill them (the order the program runs in).
      dw::EmptyPhoneList(p.IntContactList);
      dw::EmptyPhoneList(p.SmsInList);
      dw::EmptyPhoneList(p.SmsSentList);
      p.IntListLoaded = p.SmsLoaded = false;
      const auto t1 = std::chrono::steady_clock::now();
      dw::LoadContactsXml(0);
      dw::LoadSmsXml();
      ours += saved + Seconds(t1, std::chrono::steady_clock::now());
    };
    auto timeBaseline = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      pugi::xml_document a, b;
      a.load_file(p.IntContactFile.c_str());
      b.load_file(p.SmsFile.c_str());
      SaveFlushed(a, copyContacts);
      SaveFlushed(b, copySms);
      baseline += Seconds(t0, std::chrono::steady_clock::now());
    };
    turns.Run(timeOurs, timeBaseline);
    if (!p.IntListLoaded || p.IntContactList.size() != contacts)
      state.SkipWithError("the contacts did not read back");
  }
  state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
  // Where the time goes, per iteration: ours saving, ours loading, pugixml.
  const double perIteration = state.iterations() ? 1e3 / static_cast<double>(state.iterations()) : 0;
  state.counters["save_ms"] = saving * perIteration;
  state.counters["load_ms"] = (ours - saving) * perIteration;
  state.counters["pugixml_ms"] = baseline * perIteration;
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_PhoneListFiles_5000Contacts_2000Sms)->Unit(benchmark::kMillisecond);

}  // namespace
