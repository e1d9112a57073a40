#pragma once
// Another process holding an fcntl lock on a file (such locks belong to a
// process, so the test's own would not count), until the object goes.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace dw::test {

class HeldLock {
 public:
  // type: F_RDLCK or F_WRLCK. Held() says whether the child got it.
  HeldLock(const std::string& path, short type) {
    if (::pipe(ready_) != 0 || ::pipe(done_) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      const int fd = ::open(path.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY);
      struct flock lock {};
      lock.l_type = type;
      lock.l_whence = SEEK_SET;
      char c = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      (void)!::write(ready_[1], &c, 1);
      (void)!::read(done_[0], &c, 1);
      ::_exit(0);
    }
    char c = 0;
    held_ = child_ > 0 && ::read(ready_[0], &c, 1) == 1 && c == 'y';
  }
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  bool Held() const { return held_; }

  // Ends the child, and with it the lock.
  void Release() {
    if (child_ > 0) {
      const char c = 'x';
      (void)!::write(done_[1], &c, 1);
      ::waitpid(child_, nullptr, 0);
      child_ = -1;
    }
    for (int* fd : {&ready_[0], &ready_[1], &done_[0], &done_[1]})
      if (*fd >= 0) ::close(*fd), *fd = -1;
    held_ = false;
  }

 private:
  pid_t child_ = -1;
  int ready_[2] = {-1, -1}, done_[2] = {-1, -1};
  bool held_ = false;
};

}  // namespace dw::test
