/*
 * Plays a satellite radio on the event loop's clock: a control call is recorded, then queues
 * functions that later change the state and report through raise_. After puts them in pending_ by
 * due time, Arm sets the one timer for the earliest, and RunDue takes out what is due and runs it.
 * A caller must go in order, SetPort, Open, PowerOn, then line-up requests and tuning, because a
 * call made before its state is reached is recorded and otherwise ignored. Signal, song and
 * line-up reports are chains in which one report queues the next, and they compare powerEpoch_ to
 * notice that their power period has ended.
 */
#include "radio/receivers/SimulatedSatelliteReceiver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"

namespace dw {
namespace {

constexpr int kSimSatPortMs = 50;
constexpr int kSimSatPowerOnMs = 50;
// Both antenna delays count from the PowerOn call, not from RadioReady: with 50 ms for power-on,
// acquiring comes 10 ms after RadioReady and acquired 1000 ms after it.
constexpr int kSimSatAcquiringMs = 60;
constexpr int kSimSatAcquiredMs = 1050;
constexpr int kSimSatLineupStepMs = 20;
constexpr int kSimSatAnswerMs = 20;
constexpr int kSimSatPowerOffMs = 100;
constexpr int kSimSatSignalMs = 2000;
// Also the longest wait Arm gives the timer. A longer delay would still work: the timer wakes
// early, finds nothing due and is armed again.
constexpr int kSimSatSongMs = 20000;
// Pending timed events never exceed a handful; a caller hammering the
// control cannot grow them past this.
constexpr size_t kSimSatMaxPending = 256;

constexpr std::array<std::string_view, 8> kSimSatCategories = {"Pop",    "Rock",      "Jazz",   "News",
                                                               "Talk",   "Sports",    "Classical", "Country"};

// Channels count from 1, the table from 0: channel 12 gives 11 % 8 = 3, News, and channel 9 starts
// again at Pop. The preview channel is tested first, since the modulo would give it an ordinary
// category.
std::string SimSatCategory(int32_t channel) {
  if (channel == kSiriusPreviewChannel) return "Preview";
  return std::string(kSimSatCategories[static_cast<size_t>(channel - 1) % kSimSatCategories.size()]);
}

}  // namespace

std::vector<int32_t> SimulatedSatelliteSendingOrder() {
  // 7 is prime to 31, so n * 7 mod 31 runs over 1 to 30 once each.
  std::vector<int32_t> order;
  // Gives 7, 14, 21, 28, then 35 mod 31 = 4, and ends with 210 mod 31 = 24. If the channel count
  // changes, 7 must still share no factor with count + 1, or channels repeat and 0 appears.
  for (int32_t n = 1; n <= kSimulatedSatelliteChannels; ++n) order.push_back(n * 7 % (kSimulatedSatelliteChannels + 1));
  return order;
}

SimulatedSatelliteReceiver::SimulatedSatelliteReceiver(SatelliteFlavour flavour, platform::EventLoop* loop,
                                                       RaiseFn raise)
    : flavour_(flavour), loop_(loop), raise_(std::move(raise)) {
  // Without a loop there is no timer and After drops what it is given, so calls are recorded but
  // Open never leads to PortOpened.
  if (loop_) {
    timer_ = std::make_unique<platform::Timer>(*loop_, 0, false);
    timer_->SetOnTimer([this] { RunDue(); });
  }
}

SimulatedSatelliteReceiver::~SimulatedSatelliteReceiver() = default;

// The call is stored before the throw, so a failing call still shows in Calls(). Callers record
// before they change anything, so a failure leaves the state as it was.
void SimulatedSatelliteReceiver::Record(const std::string& call) {
  if (calls_.size() >= kMaxSimulatedSatelliteCalls) calls_.pop_front();
  calls_.push_back(call);
  // The name before the first blank is what a test asks to fail.
  const auto failure = failures_.find(call.substr(0, call.find(' ')));
  if (failure != failures_.end()) throw failure->second;
}

// The entry stays, so later calls of that name fail too; a second error for the name replaces the
// first. Give the bare name: "Tune" matches, "Tune 12" never does.
void SimulatedSatelliteReceiver::FailOn(const std::string& call, ControlError error) {
  failures_.insert_or_assign(call, std::move(error));
}

void SimulatedSatelliteReceiver::After(int ms, std::function<void()> fn) {
  if (!loop_ || pending_.size() >= kSimSatMaxPending) return;
  // A multimap keeps equal times in insertion order, so functions due at the same moment run in
  // the order they were queued.
  pending_.emplace(loop_->Now() + platform::Millis{ms}, std::move(fn));
  Arm();
}

void SimulatedSatelliteReceiver::Arm() {
  if (!timer_) return;
  if (pending_.empty()) {
    timer_->SetEnabled(false);
    return;
  }
  // The cast drops fractions, so the timer may wake a little early; RunDue then finds nothing due
  // and arms again. The lower bound of 1 covers an overdue event, whose wait is zero or negative.
  const auto wait = std::chrono::duration_cast<platform::Millis>(pending_.begin()->first - loop_->Now()).count();
  timer_->SetInterval(static_cast<int>(std::clamp<long long>(wait, 1, kSimSatSongMs)));
  timer_->SetEnabled(true);
}

void SimulatedSatelliteReceiver::RunDue() {
  // What falls due now runs in the order it was asked for; what it asks for
  // waits for its own time.
  const platform::SteadyTime now = loop_->Now();
  // Moved out before running, because the functions may call After or Close and so change
  // pending_. Close cannot take back what is already here, which is why clearing pending_ alone is
  // not enough and the epoch is compared as well.
  std::vector<std::function<void()>> due;
  while (!pending_.empty() && pending_.begin()->first <= now) {
    due.push_back(std::move(pending_.begin()->second));
    pending_.erase(pending_.begin());
  }
  for (auto& fn : due) fn();
  Arm();
}

SatelliteEventArgs SimulatedSatelliteReceiver::Args(SatelliteEvent event) const {
  SatelliteEventArgs args;
  args.Event = event;
  return args;
}

bool SimulatedSatelliteReceiver::Knows(int32_t channel) const {
  if (channel >= 1 && channel <= kSimulatedSatelliteChannels) return true;
  return flavour_ == SatelliteFlavour::Sirius && channel == kSiriusPreviewChannel;
}

// The field positions must match what ParseChannelData reads. Channel 12 at song 1 is "12|Channel
// 12|12|News|1|Artist 12-1|Song 12-1" for XM and "12|Channel 12|News|12|Artist 12-1|Song 12-1" for
// Sirius.
std::string SimulatedSatelliteReceiver::ChannelData(int32_t channel) const {
  const std::string n = std::to_string(channel);
  const std::string k = std::to_string(songNumber_);
  const std::string name = channel == kSiriusPreviewChannel ? "Preview" : "Channel " + n;
  const std::string artist = "Artist " + n + "-" + k, title = "Song " + n + "-" + k;
  // XM: name in field 1, category 3, artist 5, title 6; Sirius: name 1,
  // category 2, artist 4, title 5.
  if (flavour_ == SatelliteFlavour::XM)
    return n + "|" + name + "|" + n + "|" + SimSatCategory(channel) + "|" + k + "|" + artist + "|" + title;
  return n + "|" + name + "|" + SimSatCategory(channel) + "|" + n + "|" + artist + "|" + title;
}

void SimulatedSatelliteReceiver::SendChannelData(int32_t channel) {
  SatelliteEventArgs args = Args(SatelliteEvent::VBChannelData);
  args.Channel = channel;
  args.ServiceID = channel;
  args.ChannelGenreId = (channel - 1) % static_cast<int32_t>(kSimSatCategories.size());
  args.Text = ChannelData(channel);
  raise_(std::move(args));
}

void SimulatedSatelliteReceiver::SetOptions(int16_t options) { Record("SetOptions " + std::to_string(options)); }

void SimulatedSatelliteReceiver::SetPort(int16_t port) {
  Record("SetPort " + std::to_string(port));
  port_ = port;
}

void SimulatedSatelliteReceiver::Close() {
  Record("Close");
  open_ = false;
  powered_ = false;
  fetching_ = false;
  ++powerEpoch_;
  pending_.clear();
  Arm();
}

void SimulatedSatelliteReceiver::Open() {
  Record("Open");
  After(kSimSatPortMs, [this] {
    // The port is read when the delay is over, so a SetPort made meanwhile still counts. The
    // initial port 0 means no radio is found.
    if (absent_ || port_ <= 0) {
      raise_(Args(SatelliteEvent::ErrorRadioNotFound));
      return;
    }
    open_ = true;
    raise_(Args(SatelliteEvent::PortOpened));
  });
}

void SimulatedSatelliteReceiver::PowerOn() {
  Record("PowerOn");
  if (!open_) return;
  const uint64_t epoch = powerEpoch_;
  After(kSimSatPowerOnMs, [this, epoch] {
    if (epoch != powerEpoch_ || !open_) return;
    // Set before the event, so that a handler of RadioReady can already tune or request the
    // line-up. A radio that is not activated counts as powered too.
    powered_ = true;
    raise_(Args(notActivated_ ? SatelliteEvent::RadioNotActivated : SatelliteEvent::RadioReady));
    After(kSimSatSignalMs, [this, epoch] {
      if (epoch == powerEpoch_) SendSignal();
    });
    After(kSimSatSongMs, [this, epoch] {
      if (epoch == powerEpoch_) SendSong();
    });
  });
  if (flavour_ != SatelliteFlavour::Sirius) return;
  const auto antenna = [this, epoch](bool acquiring, bool acquired) {
    if (epoch != powerEpoch_ || !open_) return;
    SatelliteEventArgs args = Args(SatelliteEvent::AntennaStatus);
    args.AntennaConnected = true;
    args.AcquiringSignal = acquiring;
    args.AcquiredSignal = acquired;
    raise_(std::move(args));
  };
  After(kSimSatAcquiringMs, [antenna] { antenna(true, false); });
  After(kSimSatAcquiredMs, [antenna] { antenna(false, true); });
}

void SimulatedSatelliteReceiver::PowerOff() {
  Record("PowerOff");
  if (!powered_ || neverPowersOff_) return;
  // powered_ stays true during the delay. A second PowerOff in that time queues another function,
  // which finds the radio off and raises nothing. The port stays open, so PowerOn can follow
  // without Open.
  After(kSimSatPowerOffMs, [this] {
    if (!powered_) return;
    powered_ = false;
    fetching_ = false;
    ++powerEpoch_;
    raise_(Args(SatelliteEvent::RadioPoweredOff));
  });
}

void SimulatedSatelliteReceiver::MuteOff() {
  Record("MuteOff");
  muted_ = false;
}

void SimulatedSatelliteReceiver::MuteOn() {
  Record("MuteOn");
  muted_ = true;
}

void SimulatedSatelliteReceiver::SetReports(uint8_t reports) {
  Record("SetReports " + std::to_string(reports));
  reports_ = reports;
}

void SimulatedSatelliteReceiver::RequestLineup() {
  Record("RequestLineup");
  if (!powered_ || flavour_ != SatelliteFlavour::XM) return;
  // A second request while one runs starts no second stream.
  if (fetching_) return;
  fetching_ = true;
  const uint64_t epoch = powerEpoch_;
  After(kSimSatLineupStepMs, [this, epoch] {
    if (epoch == powerEpoch_) SendNextLineupEntry(0);
  });
}

void SimulatedSatelliteReceiver::SendNextLineupEntry(size_t at) {
  static const std::vector<int32_t> order = SimulatedSatelliteSendingOrder();
  if (at >= order.size()) return;
  // IsFetching turns false with the last entry, so that its handler sees
  // the line-up complete.
  if (at + 1 == order.size()) fetching_ = false;
  SendChannelData(order[at]);
  // The handler just run may have closed the link, which also clears fetching_; the stream then
  // stops here, as it does after the last entry.
  if (!fetching_) return;
  const uint64_t epoch = powerEpoch_;
  After(kSimSatLineupStepMs, [this, epoch, at] {
    if (epoch == powerEpoch_) SendNextLineupEntry(at + 1);
  });
}

void SimulatedSatelliteReceiver::RequestChannel(int32_t channel) {
  Record("RequestChannel " + std::to_string(channel));
  // An unknown channel gets no answer at all, whereas Tune reports ChannelInvalid.
  if (!powered_ || !Knows(channel)) return;
  After(kSimSatAnswerMs, [this, channel] {
    if (powered_) SendChannelData(channel);
  });
}

void SimulatedSatelliteReceiver::RequestNextChannel(int32_t channel, int16_t count) {
  Record("RequestNextChannel " + std::to_string(channel) + " " + std::to_string(count));
  // One channel is sent whatever count says: 0 asks for channel 1, 29 for channel 30, and 30 gets
  // no answer.
  if (!powered_ || channel < 0 || channel >= kSimulatedSatelliteChannels) return;
  After(kSimSatAnswerMs, [this, next = channel + 1] {
    if (powered_) SendChannelData(next);
  });
}

// These three are recorded but raise no event. The three getters below are not recorded, so FailOn
// has no effect on them.
void SimulatedSatelliteReceiver::RefreshLineup() { Record("RefreshLineup"); }
void SimulatedSatelliteReceiver::RequestRadioInfo() { Record("RequestRadioInfo"); }
void SimulatedSatelliteReceiver::RequestSignalInfo() { Record("RequestSignalInfo"); }
int32_t SimulatedSatelliteReceiver::FetchEndChannel() { return tuned_; }
int32_t SimulatedSatelliteReceiver::PowerUpChannel() { return 1; }
int32_t SimulatedSatelliteReceiver::LastLineupChannel() { return kSimulatedSatelliteChannels; }

void SimulatedSatelliteReceiver::Reach(int32_t target, int32_t step) {
  const uint64_t epoch = powerEpoch_;
  After(kSimSatAnswerMs, [this, epoch, target, step] {
    if (epoch != powerEpoch_) return;
    // A step goes from wherever the radio stands when it is taken.
    int32_t channel = target;
    // Steps wrap within 1 to 30: up from 30 gives 1, down from 1 gives 30. From the preview
    // channel up gives 1 and down 30, so a step never lands on it. Two quick ChannelUp calls from
    // 5 reach 6, then 7.
    if (step > 0) channel = tuned_ >= kSimulatedSatelliteChannels ? 1 : tuned_ + 1;
    if (step < 0) channel = tuned_ <= 1 || tuned_ > kSimulatedSatelliteChannels ? kSimulatedSatelliteChannels : tuned_ - 1;
    // tuned_ is left alone, so the radio stays on its old channel.
    if (!Knows(channel)) {
      raise_(Args(SatelliteEvent::ChannelInvalid));
      return;
    }
    tuned_ = channel;
    SatelliteEventArgs active = Args(SatelliteEvent::ChannelActive);
    active.Channel = channel;
    raise_(std::move(active));
    SatelliteEventArgs changed = Args(SatelliteEvent::VBChannelChanged);
    changed.Channel = channel;
    changed.ServiceID = channel;
    changed.Text = ChannelData(channel);
    raise_(std::move(changed));
  });
}

void SimulatedSatelliteReceiver::Tune(int32_t channel) {
  Record("Tune " + std::to_string(channel));
  if (powered_) Reach(channel, 0);
}

void SimulatedSatelliteReceiver::ChannelUp() {
  Record("ChannelUp");
  if (powered_) Reach(0, 1);
}

void SimulatedSatelliteReceiver::ChannelDown() {
  Record("ChannelDown");
  if (powered_) Reach(0, -1);
}

void SimulatedSatelliteReceiver::SendSignal() {
  SatelliteEventArgs args = Args(SatelliteEvent::SignalStrength);
  args.OverallSignal = 3;
  args.SatelliteSignal = 3;
  args.TerrestrialSignal = 2;
  raise_(std::move(args));
  const uint64_t epoch = powerEpoch_;
  After(kSimSatSignalMs, [this, epoch] {
    if (epoch == powerEpoch_) SendSignal();
  });
}

void SimulatedSatelliteReceiver::SendSong() {
  // Counted up first, so the first song event carries number 2, after the 1 that channel data
  // showed until then. Channel data sent later uses the same number, for all channels alike.
  ++songNumber_;
  const std::string n = std::to_string(tuned_), k = std::to_string(songNumber_);
  SatelliteEventArgs args = Args(SatelliteEvent::VBSongChanged);
  args.Channel = tuned_;
  args.Text = "Artist " + n + "-" + k + "|Song " + n + "-" + k;
  raise_(std::move(args));
  const uint64_t epoch = powerEpoch_;
  After(kSimSatSongMs, [this, epoch] {
    if (epoch == powerEpoch_) SendSong();
  });
}

}  // namespace dw
