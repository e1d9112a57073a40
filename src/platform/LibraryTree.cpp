/*
 * Reads ELF files directly to learn what a library needs, then opens those dependencies leaves
 * first. OpenDependenciesOneByOne takes the folders from SystemLibraryFolders and the sequence
 * from DependencyOrder, which calls NeededLibraries on each file it finds. A file that cannot be
 * read or parsed yields no needed names, so it is treated as a leaf and still gets its place in
 * the order.
 */
#include "platform/LibraryTree.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

namespace dw::platform {
namespace {

// Bounds for what a damaged file may claim.
constexpr size_t kMaxProgramHeaders = 256;
constexpr size_t kMaxDynamicEntries = 4096;
constexpr size_t kMaxStringTable = 4 << 20;
constexpr size_t kMaxLibraries = 1024;

// Loops because pread may return fewer bytes than asked. End of file counts as failure, so a true
// result means the whole buffer was filled.
bool ReadAt(int fd, void* out, size_t size, uint64_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, static_cast<char*>(out) + done, size - done, static_cast<off_t>(offset + done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The file offset of a virtual address inside one of the loaded segments.
bool FileOffset(const std::vector<Elf64_Phdr>& headers, uint64_t address, uint64_t& offset) {
  // The lower bound is tested before the unsigned subtraction, which would otherwise wrap.
  // p_filesz is the limit, not the size in memory, because bytes past it have no place in the
  // file.
  for (const Elf64_Phdr& h : headers)
    if (h.p_type == PT_LOAD && address >= h.p_vaddr && address - h.p_vaddr < h.p_filesz) {
      // A segment at address 0x2000 with file offset 0x1000 puts address 0x2340 at offset 0x1340.
      offset = address - h.p_vaddr + h.p_offset;
      return true;
    }
  return false;
}

std::string FindInFolders(const std::string& name, const std::vector<std::string>& folders) {
  // Only bare names are looked up; one with a slash is a path and counts as not found.
  if (name.find('/') != std::string::npos) return std::string();
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + name;
    if (::access(path.c_str(), R_OK) == 0) return path;
  }
  return std::string();
}

}  // namespace

std::vector<std::string> NeededLibraries(const std::string& path) {
  FileDescriptor file(path);
  const int fd = file.Get();
  Elf64_Ehdr header;
  if (fd < 0 || !ReadAt(fd, &header, sizeof header, 0)) return {};
  // The program headers are read below as an array of Elf64_Phdr, so the file's entry size must
  // match that struct exactly.
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum > kMaxProgramHeaders)
    return {};
  std::vector<Elf64_Phdr> headers(header.e_phnum);
  if (!ReadAt(fd, headers.data(), headers.size() * sizeof(Elf64_Phdr), header.e_phoff)) return {};

  std::vector<Elf64_Dyn> dynamic;
  for (const Elf64_Phdr& h : headers)
    if (h.p_type == PT_DYNAMIC) {
      dynamic.resize(std::min<uint64_t>(h.p_filesz / sizeof(Elf64_Dyn), kMaxDynamicEntries));
      if (!ReadAt(fd, dynamic.data(), dynamic.size() * sizeof(Elf64_Dyn), h.p_offset)) return {};
    }
  uint64_t tableAddress = 0, tableSize = 0;
  std::vector<uint64_t> needed;
  for (const Elf64_Dyn& entry : dynamic) {
    // DT_NULL ends the dynamic section; entries after it carry no meaning.
    if (entry.d_tag == DT_NULL) break;
    // The value is an offset into the string table, whose address may come in a later entry, so
    // names are resolved after the loop.
    if (entry.d_tag == DT_NEEDED) needed.push_back(entry.d_un.d_val);
    if (entry.d_tag == DT_STRTAB) tableAddress = entry.d_un.d_ptr;
    if (entry.d_tag == DT_STRSZ) tableSize = entry.d_un.d_val;
  }
  uint64_t tableOffset = 0;
  if (needed.empty() || tableSize == 0 || tableSize > kMaxStringTable ||
      !FileOffset(headers, tableAddress, tableOffset))
    return {};
  std::string table(tableSize, '\0');
  if (!ReadAt(fd, table.data(), table.size(), tableOffset)) return {};

  std::vector<std::string> names;
  for (uint64_t at : needed) {
    // An offset outside the table drops that one name and keeps the rest.
    if (at >= table.size()) continue;
    const size_t end = table.find('\0', at);
    if (end == std::string::npos) continue;  // a name running off the table
    names.push_back(table.substr(at, end - at));
  }
  return names;
}

std::vector<std::string> SystemLibraryFolders() {
  Dl_info info{};
  // Asks the loader which file fopen was mapped from, which gives the C library's folder without a
  // built-in list.
  if (!::dladdr(reinterpret_cast<void*>(&::fopen), &info) || !info.dli_fname) return {};
  std::string folder = info.dli_fname;
  const size_t slash = folder.rfind('/');
  if (slash == std::string::npos || slash == 0) return {};
  folder.resize(slash);
  // "/usr/lib64" gives "/lib64" (substr(4) keeps the slash), and "/lib64" gives "/usr/lib64".
  const std::string twin = folder.rfind("/usr/", 0) == 0 ? folder.substr(4) : "/usr" + folder;
  return {folder, twin};
}

std::vector<std::string> DependencyOrder(const std::string& name, const std::vector<std::string>& folders) {
  std::vector<std::string> order;
  std::set<std::string> seen;
  // Depth first, each name written after everything below it.
  std::function<void(const std::string&)> visit = [&](const std::string& library) {
    // The name is marked before its dependencies are visited, so a cycle ends here: if A needs B
    // and B needs A, the order is B, A. Names not found also count towards kMaxLibraries.
    if (seen.size() >= kMaxLibraries || !seen.insert(library).second) return;
    const std::string path = FindInFolders(library, folders);
    if (path.empty()) return;
    for (const std::string& needed : NeededLibraries(path)) visit(needed);
    order.push_back(library);
  };
  visit(name);
  return order;
}

void OpenDependenciesOneByOne(std::initializer_list<const char*> names) {
  const std::vector<std::string> folders = SystemLibraryFolders();
  for (const char* name : names) {
    if (FindInFolders(name, folders).empty()) continue;
    std::vector<std::string> order = DependencyOrder(name, folders);
    if (!order.empty()) order.pop_back();  // the library itself is the caller's
    for (const std::string& library : order) {
      // RTLD_NOLOAD succeeds only for a library already in the process, so the full open below
      // runs just for those still to be mapped.
      if (!::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD))
        (void)::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
      // A thread waiting for the lock just released gets a chance to take it
      // before the next library does.
      sched_yield();
    }
    // Only the first name found is handled; later names are alternatives to it.
    return;
  }
}

}  // namespace dw::platform
