#include "platform/system/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/RegularFile.h"

namespace dw::platform {
namespace {

namespace fs = std::filesystem;

// Follows a chain of symbolic links to the file that really holds the data;
// a dangling link names the file to create. Bounded: a link loop gives up.
bool ResolveTarget(const std::string& path, std::string& target, std::string& why) {
  fs::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || !fs::is_symlink(st)) {
      target = p.string();
      return true;
    }
    fs::path next = fs::read_symlink(p, ec);
    if (ec) {
      why = "cannot read the link " + p.string() + ": " + ec.message();
      return false;
    }
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  why = "too many symbolic links at " + path;
  return false;
}

// The process's file-creation mask. Read from /proc so that no other thread
// ever sees a zero mask; the set-and-restore form only where /proc is missing.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) != 0) continue;
    try {
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
    } catch (const std::exception&) {
      break;
    }
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes `bytes` whole to fd; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Copies count bytes of `from` starting at offset onto the end of `to`: in
// the kernel where it can (no pass through this process), else by reads and
// writes of 64 KiB. A source that ends early is a failure (errno EIO).
bool CopyRange(int from, uint64_t offset, uint64_t count, int to) {
  auto inPos = static_cast<loff_t>(offset);
  bool kernelCopy = true;
  std::string buffer;
  while (count > 0) {
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(count, uint64_t{1} << 30));
    ssize_t n;
    if (kernelCopy) {
      n = ::copy_file_range(from, &inPos, to, nullptr, piece, 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
        kernelCopy = false;  // another file system or an old kernel: copy by hand
        continue;
      }
    } else {
      buffer.resize(std::min<size_t>(piece, 64 * 1024));
      n = ::pread(from, buffer.data(), buffer.size(), inPos);
      if (n > 0) {
        if (!WriteAll(to, std::string_view(buffer.data(), static_cast<size_t>(n)))) return false;
        inPos += n;
      }
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;  // the source is shorter than it was
      return false;
    }
    count -= static_cast<uint64_t>(n);
  }
  return true;
}

// The shared body of the atomic writers: a copy beside the target with its
// mode, filled by `fill`, flushed and renamed over it.
bool ReplaceAtomic(const std::string& path, const std::function<bool(int fd)>& fill, std::string* error) {
  if (path.empty()) return Fail(error, "no file name given");
  std::string target, why;
  if (!ResolveTarget(path, target, why)) return Fail(error, why);

  mode_t mode;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) return Fail(error, target + " is not an ordinary file");
    mode = old.st_mode & 07777;
  } else if (errno == ENOENT) {
    mode = 0666 & ~CurrentUmask();
  } else {
    return Fail(error, Errno("cannot look at " + target));
  }

  const fs::path targetPath = target;
  // The copy's name tells whose it is; a name near the 255-byte limit gets
  // a short one instead, which the limit would otherwise refuse.
  const std::string name = targetPath.filename().string();
  const std::string tempName = (name.size() <= 200 ? "." + name : std::string(".dw-new")) + ".XXXXXX";
  std::string temp = (targetPath.parent_path() / tempName).string();
  if (targetPath.parent_path().empty()) temp = tempName;
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, Errno("cannot create a new copy beside " + target));

  auto abandon = [&](const std::string& reason) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, reason);
  };
  if (::fchmod(fd, mode) != 0) return abandon(Errno("cannot set the mode of " + temp));
  if (!fill(fd)) return abandon(Errno("cannot write " + temp));
  if (::fsync(fd) != 0) return abandon(Errno("cannot flush " + temp));
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return Fail(error, Errno("cannot close " + temp));
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string reason = Errno("cannot rename " + temp + " over " + target);
    ::unlink(temp.c_str());
    return Fail(error, reason);
  }
  // Makes the rename itself durable; a folder that cannot be opened only
  // loses that guarantee, not the write.
  const std::string folder = targetPath.parent_path().empty() ? "." : targetPath.parent_path().string();
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
  return ReplaceAtomic(path, [&](int fd) { return WriteAll(fd, bytes); }, error);
}

bool WriteFileAtomicFrom(const std::string& path, std::string_view head, int sourceFd, uint64_t offset,
                         uint64_t count, std::string* error) {
  return ReplaceAtomic(
      path, [&](int fd) { return WriteAll(fd, head) && CopyRange(sourceFd, offset, count, fd); }, error);
}

bool AppendFileAtomic(const std::string& path, std::string_view bytes, size_t maxBytes, std::string* error) {
  RegularFileRead old = ReadRegularFile(path, maxBytes);
  if (old.outcome == RegularFileRead::Outcome::Refused) return Fail(error, "not an ordinary file of at most " +
                                                                              std::to_string(maxBytes) + " bytes");
  old.bytes += bytes;
  return WriteFileAtomic(path, old.bytes, error);
}

}  // namespace dw::platform
