#include "platform/system/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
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
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(Errno("cannot write " + temp));
    }
    done += static_cast<size_t>(n);
  }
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

bool AppendFileAtomic(const std::string& path, std::string_view bytes, size_t maxBytes, std::string* error) {
  RegularFileRead old = ReadRegularFile(path, maxBytes);
  if (old.outcome == RegularFileRead::Outcome::Refused) return Fail(error, "not an ordinary file of at most " +
                                                                              std::to_string(maxBytes) + " bytes");
  old.bytes += bytes;
  return WriteFileAtomic(path, old.bytes, error);
}

}  // namespace dw::platform
