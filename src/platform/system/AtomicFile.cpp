#include "platform/system/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <ctime>
#include <dirent.h>
#include <sys/file.h>
#include <sys/random.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/FolderNames.h"
#include "platform/system/Log.h"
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

// The copies of one file are named "." + its name + "." + six letters or
// digits; a name near the 255-byte limit gets ".dw-new." instead, which the
// limit would otherwise refuse.
std::string CopyPrefix(const std::string& name) { return name.size() <= 200 ? "." + name + "." : ".dw-new."; }

bool IsCopyName(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + 6 || entry.substr(0, prefix.size()) != prefix) return false;
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the copies an earlier write of the same file left when it was
// killed. A writer holds a lock on its copy from the moment it makes it
// until the rename, so a copy whose lock can be taken is nobody's. The name
// is checked again under the lock: a copy renamed meanwhile is the file
// itself and stays.
void ClearLeftoverCopies(const std::string& folder, const std::string& prefix) {
  const int dirFd = OpenFolderToList(folder.c_str());
  if (dirFd < 0) return;
  ForEachFolderName(dirFd, [&](const char* name) {
    if (!IsCopyName(name, prefix)) return true;
    int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fd = ::openat(dirFd, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev)
      ::unlinkat(dirFd, name, 0);
    ::close(fd);
    return true;
  });
  ::close(dirFd);
}

std::string RandomLetters() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char raw[6] = {};
  if (::getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) {
    static std::atomic<uint64_t> counter{0};
    uint64_t seed = static_cast<uint64_t>(::getpid()) * 1000003u + counter++ + static_cast<uint64_t>(::time(nullptr));
    for (unsigned char& r : raw) r = static_cast<unsigned char>((seed = seed * 6364136223846793005u + 1) >> 56);
  }
  std::string out(6, 'x');
  for (size_t i = 0; i < out.size(); ++i) out[i] = kLetters[raw[i] % (sizeof kLetters - 1)];
  return out;
}

// What the old file was, when there is one.
struct OldFile {
  bool exists = false;
  struct stat st {};
};

// The new file's mode: the old one's, or 0666 less the umask for a new
// file. A file kept for its owner alone is 0600 when new, and narrowed to
// 0600 when the old one let others read or write it.
mode_t ModeOfCopy(const OldFile& old, FileAccess access) {
  if (!old.exists) return access == FileAccess::OwnerOnly ? 0600 : 0666 & ~CurrentUmask();
  const mode_t mode = old.st.st_mode & 07777;
  if (access == FileAccess::OwnerOnly && (mode & 0006) != 0) return 0600;
  return mode;
}

// Gives the copy the old file's owner and group where this process may
// (root may; anyone may keep a group they belong to), then its mode: in
// that order, as a change of owner clears the set-id bits.
bool SetOwnerAndMode(int fd, const OldFile& old, mode_t mode) {
  if (old.exists && (old.st.st_uid != ::geteuid() || old.st.st_gid != ::getegid())) {
    if (::fchown(fd, old.st.st_uid, old.st.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st.st_gid);
  }
  return ::fchmod(fd, mode) == 0;
}

using Fill = std::function<bool(int fd)>;

// Outcome of one way of making the copy: done, failed for good, or this
// way is not open here (the other one is tried).
enum class CopyOutcome { Renamed, Failed, NotHere };

// The copy has no name while it is written (O_TMPFILE), so a kill leaves
// nothing; once whole it gets a copy's name under the lock, for the moment
// until the rename.
CopyOutcome ReplaceThroughUnnamedCopy(const std::string& folder, const std::string& prefix, const std::string& target,
                                      const OldFile& old, mode_t mode, const Fill& fill, std::string* error) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return CopyOutcome::NotHere;
  auto fail = [&](const std::string& reason) {
    ::close(fd);
    Fail(error, reason);
    return CopyOutcome::Failed;
  };
  if (::flock(fd, LOCK_EX) != 0) return fail(Errno("cannot lock the new copy of " + target));
  if (!SetOwnerAndMode(fd, old, mode)) return fail(Errno("cannot set the mode of the new copy of " + target));
  if (!fill(fd)) return fail(Errno("cannot write the new copy of " + target));
  if (::fsync(fd) != 0) return fail(Errno("cannot flush the new copy of " + target));

  const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = (fs::path(folder) / (prefix + RandomLetters())).string();
    if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      ::close(fd);  // no /proc, or the file system refuses: the named way
      return CopyOutcome::NotHere;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
      const std::string reason = Errno("cannot rename " + temp + " over " + target);
      ::unlink(temp.c_str());
      return fail(reason);
    }
    ::close(fd);  // the data was flushed before the rename
    return CopyOutcome::Renamed;
  }
  return fail("cannot name the new copy of " + target);
}

// The copy is named from the start and locked while it is written; the
// next write of the file removes it if a kill left it behind.
CopyOutcome ReplaceThroughNamedCopy(const std::string& folder, const std::string& prefix, const std::string& target,
                                    const OldFile& old, mode_t mode, const Fill& fill, std::string* error) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::string temp = (fs::path(folder) / (prefix + "XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
      Fail(error, Errno("cannot create a new copy beside " + target));
      return CopyOutcome::Failed;
    }
    auto abandon = [&](const std::string& reason) {
      ::close(fd);
      ::unlink(temp.c_str());
      Fail(error, reason);
      return CopyOutcome::Failed;
    };
    if (::flock(fd, LOCK_EX) != 0) return abandon(Errno("cannot lock " + temp));
    // Another write's clearing took the copy between its making and the
    // lock: a new one.
    struct stat own {};
    if (::fstat(fd, &own) == 0 && own.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    if (!SetOwnerAndMode(fd, old, mode)) return abandon(Errno("cannot set the mode of " + temp));
    if (!fill(fd)) return abandon(Errno("cannot write " + temp));
    if (::fsync(fd) != 0) return abandon(Errno("cannot flush " + temp));
    if (::rename(temp.c_str(), target.c_str()) != 0) return abandon(Errno("cannot rename " + temp + " over " + target));
    ::close(fd);
    return CopyOutcome::Renamed;
  }
  Fail(error, "cannot keep a new copy beside " + target);
  return CopyOutcome::Failed;
}

// The shared body of the atomic writers: a copy beside the target with its
// owner and mode, filled by `fill`, flushed and renamed over it.
bool ReplaceAtomic(const std::string& path, const Fill& fill, FileAccess access, std::string* error) {
  if (path.empty()) return Fail(error, "no file name given");
  std::string target, why;
  if (!ResolveTarget(path, target, why)) return Fail(error, why);

  OldFile old;
  if (::stat(target.c_str(), &old.st) == 0) {
    if (!S_ISREG(old.st.st_mode)) return Fail(error, target + " is not an ordinary file");
    old.exists = true;
  } else if (errno != ENOENT) {
    return Fail(error, Errno("cannot look at " + target));
  }
  // A new file under one name would part it from its other names, which
  // would keep the old content: the file is left as it is.
  if (old.exists && old.st.st_nlink > 1) {
    const std::string reason = target + " has " + std::to_string(old.st.st_nlink) +
                               " hard links; it is left unchanged, as writing it anew would part them";
    WritePlatformLog("WARNING! " + reason);
    return Fail(error, reason);
  }
  const mode_t mode = ModeOfCopy(old, access);

  const fs::path targetPath = target;
  const std::string folder = targetPath.parent_path().empty() ? "." : targetPath.parent_path().string();
  const std::string prefix = CopyPrefix(targetPath.filename().string());
  ClearLeftoverCopies(folder, prefix);

  CopyOutcome outcome = ReplaceThroughUnnamedCopy(folder, prefix, target, old, mode, fill, error);
  if (outcome == CopyOutcome::NotHere) outcome = ReplaceThroughNamedCopy(folder, prefix, target, old, mode, fill, error);
  if (outcome != CopyOutcome::Renamed) return false;
  // Makes the rename itself durable; a folder that cannot be opened only
  // loses that guarantee, not the write.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error, FileAccess access) {
  return ReplaceAtomic(path, [&](int fd) { return WriteAll(fd, bytes); }, access, error);
}

bool WriteFileAtomicFrom(const std::string& path, std::string_view head, int sourceFd, uint64_t offset,
                         uint64_t count, std::string* error) {
  return ReplaceAtomic(
      path, [&](int fd) { return WriteAll(fd, head) && CopyRange(sourceFd, offset, count, fd); }, FileAccess::Kept,
      error);
}

bool AppendFileAtomic(const std::string& path, std::string_view bytes, size_t maxBytes, std::string* error) {
  RegularFileRead old = ReadRegularFile(path, maxBytes);
  if (old.outcome == RegularFileRead::Outcome::Refused) return Fail(error, "not an ordinary file of at most " +
                                                                              std::to_string(maxBytes) + " bytes");
  old.bytes += bytes;
  return WriteFileAtomic(path, old.bytes, error);
}

}  // namespace dw::platform
