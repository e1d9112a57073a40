#pragma once
// Runs two timed steps of one benchmark iteration in turn about: the one
// that went second last time goes first, so that neither always runs on a
// warmer cache.
//
//   TakeTurns turns;
//   for (auto _ : state) turns.Run(timeOurs, timeBaseline);
namespace dw::bench {

class TakeTurns {
 public:
  template <class First, class Second>
  void Run(First&& ours, Second&& baseline) {
    if (oursFirst_) {
      ours();
      baseline();
    } else {
      baseline();
      ours();
    }
    oursFirst_ = !oursFirst_;
  }

 private:
  bool oursFirst_ = true;
};

}  // namespace dw::bench
