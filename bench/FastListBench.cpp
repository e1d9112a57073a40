// One frame of a fast-mode touch list of 1,000 rows, 400 x 400 on an
// 800 x 480 screen that also holds 20 labels: the list's tick (`Draw`) and
// the presenter composing what it damaged, against one full composition of
// the same desktop measured in the same run. Throws cross one row a frame;
// drags move 10 px a frame; rows opaque and transparent. "x_full_compose"
// is a frame's time over the full composition; the goal is below 0.25.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "platform/forms/Compositor.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/Runtime.h"
#include "support/HeadlessBench.h"
#include "touchlist/TouchList.h"

namespace {

using namespace dw;

struct Desk {
  std::unique_ptr<platform::Runtime> runtime;
  TouchList* list = nullptr;
};

Desk MakeDesk(bool transparent) {
  Desk d;
  d.runtime = bench::StartHeadlessApp();
  platform::Form& form = d.runtime->GetDesktop().CreateForm("frmSkin");
  form.SetBounds(0, 0, 800, 480);
  form.SetBackColour(0x663322);
  form.Cls();
  form.Show();
  for (int i = 0; i < 20; ++i) {
    auto& label = form.Add<platform::Label>("lbl", i);
    label.SetBounds(440 + (i % 2) * 180, 20 + (i / 2) * 45, 170, 40);
    label.SetCaption("Label " + std::to_string(i) + ": artist and title");
    label.SetTransparentBack(true);
    label.SetForeColour(0xFFFFFF);
    label.SetVisible(true);
  }
  TouchList& list = form.Add<TouchList>("DL");
  list.SetBounds(20, 40, 400, 400);
  list.DisplayMode = 3;
  list.FSize = "12";
  list.UseLimit = 0;
  list.MaxSpeed = 100000;
  list.DragForce = 0;
  list.BackRGB = transparent ? 0xFF00FF : 0x402010;
  for (int i = 0; i < 1000; ++i) list.AddItem("Row " + std::to_string(i) + " of the list");
  list.MakeTransparent(20, 40);
  list.SetVisible(true);
  d.runtime->GetPresenter().PresentNow();
  d.list = &list;
  return d;
}

// Nanoseconds of one full composition of the desktop, the best of a few.
double FullComposeNs(const platform::Desktop& desktop) {
  platform::Surface frame(800, 480);
  double best = 1e18;
  for (int round = 0; round < 5; ++round) {
    const double ns = bench::NsOnce([&] {
      for (int k = 0; k < 20; ++k) platform::Compositor::Compose(desktop, frame);
    });
    best = std::min(best, ns / 20);
  }
  return best;
}

// state.range(0): 1 throws a row a frame, 0 drags 10 px a frame;
// state.range(1): 1 transparent rows.
void ListFrame(benchmark::State& state) {
  const bool throwing = state.range(0) != 0;
  Desk d = MakeDesk(state.range(1) != 0);
  TouchList& list = *d.list;
  if (list.DisplayMode != 3) {
    state.SkipWithError("the fast mode did not start");
    ResetApp();
    return;
  }
  const double baseline = FullComposeNs(d.runtime->GetDesktop());
  const double step = throwing ? list.View.RowHeight : 10;
  platform::Presenter& presenter = d.runtime->GetPresenter();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    list.SetVelocity(step);
    list.Draw();
    presenter.PresentChanges();
    benchmark::DoNotOptimize(presenter.Frame().Data());
  }
  const double perFrame = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                          static_cast<double>(state.iterations());
  state.counters["x_full_compose"] = perFrame / baseline;
  state.counters["full_compose_us"] = baseline / 1000.0;
  ResetApp();
}
BENCHMARK(ListFrame)
    ->ArgNames({"throw", "transparent"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
