// SortContacts of 5,000 contacts with mixed-case names in random order, set
// against a fair sort of the same records by the same keys, made the same
// way in the same iteration: std::sort of the records' indices by their
// keys, then one move per record into its place. Counter "ratio" =
// SortContacts time / that sort's time (goal: 2 or less).
//
// Both sides take the same key path: where the collation goes by the
// characters' values (C, POSIX, C.UTF-8) the folded text's bytes, else the
// collation's wide keys. The sort reads its collation from the environment
// once a process, so each case runs in a child process of its own, started
// with its locale:
//  - by_value: LC_ALL=C.UTF-8;
//  - collating: the first of en_US.UTF-8, de_DE.UTF-8 installed, else
//    en_US.UTF-8 made by localedef into a scratch folder (LOCPATH) when the
//    locale sources are installed; skipped when neither can be had.
// The label names the locale and the key path of both sides.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "phone/state/PhoneSorts.h"
#include "support/HeadlessBench.h"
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

// The baseline, a fair sort: the keys the sort takes (key), the library's
// sort of the records' indices by them, then each record moved once into
// its place.
template <class Key>
void LibrarySort(std::vector<dw::Contact>& list, Key key) {
  std::vector<decltype(key(std::string_view()))> keys;
  keys.reserve(list.size());
  for (const dw::Contact& c : list) keys.push_back(key(c.Name));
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

// One round in the child: the two sorts in turns; ok false when they
// disagree.
struct Round {
  double ours = 0, baseline = 0;
  bool ok = true;
};

Round TimeOneRound(const std::vector<dw::Contact>& book, dw::bench::TakeTurns& turns) {
  Round r;
  std::vector<dw::Contact> a = book, b = book;
  const bool byValue = dw::PhoneSortsByValue();
  auto timeOurs = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    dw::SortContacts(a);
    r.ours = Seconds(t0, std::chrono::steady_clock::now());
  };
  auto timeBaseline = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    if (byValue) LibrarySort(b, [](std::string_view s) { return dw::PhoneValueKey(s); });
    else LibrarySort(b, [](std::string_view s) { return dw::PhoneSortKey(s); });
    r.baseline = Seconds(t0, std::chrono::steady_clock::now());
  };
  turns.Run(timeOurs, timeBaseline);
  benchmark::DoNotOptimize(a.data());
  benchmark::DoNotOptimize(b.data());
  for (size_t i = 0; i < a.size(); i += 97)
    r.ok = r.ok && dw::PhoneSortKey(a[i].Name) == dw::PhoneSortKey(b[i].Name);
  return r;
}

// The sorts run in a child started with the case's environment: it says
// which key path it takes, then times one round per byte it reads, until
// its input closes.
class SortChild {
 public:
  SortChild(const std::string& locale, const std::string& locpath) {
    int ask[2], tell[2];
    if (::pipe(ask) != 0) return;
    if (::pipe(tell) != 0) {
      ::close(ask[0]);
      ::close(ask[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ask[1]);
      ::close(tell[0]);
      ::setenv("LC_ALL", locale.c_str(), 1);
      if (!locpath.empty()) ::setenv("LOCPATH", locpath.c_str(), 1);
      Serve(ask[0], tell[1]);
      ::_exit(0);
    }
    ::close(ask[0]);
    ::close(tell[1]);
    ask_ = ask[1];
    tell_ = tell[0];
    if (pid_ < 0) Close();
    else ReadAll(&byValue_, sizeof byValue_);
  }
  ~SortChild() {
    Close();
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool Ready() const { return ask_ >= 0; }
  bool ByValue() const { return byValue_; }
  std::optional<Round> One() {
    const char go = 'r';
    Round r;
    if (::write(ask_, &go, 1) != 1 || !ReadAll(&r, sizeof r)) return std::nullopt;
    return r;
  }

 private:
  static void Serve(int in, int out) {
    const std::vector<dw::Contact> book = Phonebook();
    const bool byValue = dw::PhoneSortsByValue();
    if (::write(out, &byValue, sizeof byValue) != sizeof byValue) return;
    dw::bench::TakeTurns turns;
    char go = 0;
    while (::read(in, &go, 1) == 1) {
      const Round r = TimeOneRound(book, turns);
      if (::write(out, &r, sizeof r) != sizeof r) return;
    }
  }
  bool ReadAll(void* into, size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
      const ssize_t n = ::read(tell_, at, size);
      if (n <= 0) return false;
      at += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }
  void Close() {
    if (ask_ >= 0) ::close(ask_);
    if (tell_ >= 0) ::close(tell_);
    ask_ = tell_ = -1;
  }
  pid_t pid_ = -1;
  int ask_ = -1, tell_ = -1;
  bool byValue_ = false;
};

void RunIn(benchmark::State& state, const std::string& locale, const std::string& locpath) {
  SortChild child(locale, locpath);
  if (!child.Ready()) {
    state.SkipWithError("the sorting child did not start");
    return;
  }
  double ours = 0, baseline = 0;
  for (auto _ : state) {
    const std::optional<Round> r = child.One();
    if (!r || !r->ok) {
      state.SkipWithError(r ? "the two sorts disagree" : "the sorting child ended");
      return;
    }
    ours += r->ours;
    baseline += r->baseline;
    state.SetIterationTime(r->ours);
  }
  state.SetLabel("locale " + locale + (locpath.empty() ? "" : " (made by localedef)") + ", both sides key by " +
                 (child.ByValue() ? "the folded text's bytes" : "the collation's wide keys"));
  state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
}

// Runs a program (from PATH, an argument vector, no shell) with its output
// dropped; whether it ended with 0.
bool RunQuietly(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return rc == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Installed(const char* name) {
  const locale_t l = ::newlocale(LC_COLLATE_MASK, name, locale_t{});
  if (l) ::freelocale(l);
  return l != locale_t{};
}

void BM_SortContacts_5000_ByValue(benchmark::State& state) { RunIn(state, "C.UTF-8", ""); }

void BM_SortContacts_5000_Collating(benchmark::State& state) {
  for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8"})
    if (Installed(name)) return RunIn(state, name, "");
  // Made once a run, into a scratch folder: the machine's locales stay as
  // they are.
  static dw::bench::ScratchFolder folder("dwbench-locale");
  static const bool made = [] {
    if (!std::filesystem::exists("/usr/share/i18n/locales/en_US")) return false;
    return RunQuietly({"localedef", "-i", "en_US", "-f", "UTF-8", folder.Path() + "en_US.UTF-8"}) &&
           std::filesystem::exists(folder.Path() + "en_US.UTF-8");
  }();
  if (!made) {
    state.SkipWithError("no collating locale is installed and none could be made: case skipped");
    return;
  }
  RunIn(state, "en_US.UTF-8", folder.Path());
}

BENCHMARK(BM_SortContacts_5000_ByValue)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortContacts_5000_Collating)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
