#pragma once
// The programs we started, until they end. Each child's pidfd is watched by
// the event loop, which reaps the child as soon as it ends, so no zombie is
// left behind. Only our own children are waited for, each by its pid: a
// library's children (players, drivers) are never reaped here. Without a
// loop, or where a pidfd cannot be had, Reap() looks over the table.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>

namespace dw::platform {

class EventLoop;

class ChildTable {
 public:
  explicit ChildTable(EventLoop* loop = nullptr) : loop_(loop) {}
  ~ChildTable();
  ChildTable(const ChildTable&) = delete;
  ChildTable& operator=(const ChildTable&) = delete;

  // Takes a started child into the table.
  void Add(pid_t pid);
  // True while the child has not ended (a pid we never started: false).
  // Looks first, so an ended child is reaped here at the latest.
  bool Running(pid_t pid);
  // Reaps every child of the table that has ended.
  void Reap();
  std::size_t Count() const { return children_.size(); }

 private:
  struct Child {
    int pidfd = -1;
    std::uint64_t watch = 0;
  };
  // Reaps one child when it has ended; true when it has.
  bool ReapOne(pid_t pid);
  void Forget(pid_t pid);

  EventLoop* loop_;
  std::map<pid_t, Child> children_;
};

}  // namespace dw::platform
