#pragma once
// The one way the system writes a file: readers see the old file or the new
// one, never half of either.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dw::platform {

// Who may read the file written.
enum class FileAccess {
  Kept,       // the old file's mode; 0666 less the umask for a new file
  OwnerOnly,  // 0600 for a new file, and for an old one that let others in
};

// Writes `bytes` as the whole content of `path`: a new copy is made in the
// same folder with the old file's owner, group (where this process may give
// them) and mode, flushed to disk and renamed over the old one. A symbolic
// link is followed and its target replaced, never the link; a file with
// more than one hard link is refused and left as it is (a "WARNING! " log
// line). On failure the old file is untouched, `error` (when given) says
// why and the answer is false.
//
// No copy stays behind, even when the process is killed: the copy has no
// name until it is whole where the file system allows that, and otherwise
// is locked while written, so that the next write of the same file removes
// the copies no writer holds any more (those named "." + the file's name +
// "." + six letters or digits, nothing else).
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                     FileAccess access = FileAccess::Kept);

// The same for a file too big to hold in memory: the new content is `head`
// followed by `count` bytes of the open file sourceFd from `offset` on,
// copied by the kernel where it can. A source shorter than that is a
// failure, and the old file stays as it was.
bool WriteFileAtomicFrom(const std::string& path, std::string_view head, int sourceFd, uint64_t offset,
                         uint64_t count, std::string* error = nullptr);

// Adds `bytes` at the end of the ordinary file `path` (created when
// missing) by writing the whole file anew as above, so a failure leaves the
// old file as it was. A folder, FIFO, device, unreadable file or one larger
// than maxBytes is left alone (false).
bool AppendFileAtomic(const std::string& path, std::string_view bytes, size_t maxBytes,
                      std::string* error = nullptr);

}  // namespace dw::platform
