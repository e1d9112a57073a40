#pragma once
// A shared library's dependency tree, read from the files' dynamic sections,
// so that a large library can be opened one dependency at a time.
//
// The dynamic loader holds one lock for the whole of a dlopen. Opening a
// library with a deep tree (libmpv: about 150 libraries) in one call blocks
// every other thread's dlopen or dlsym for all that time; ALSA calls dlopen
// whenever it opens a device. Opened leaves first, one call each, the lock
// is held for one library at a time.
#include <string>
#include <vector>

namespace dw::platform {

// The names a library file needs (its DT_NEEDED entries), in file order;
// empty for a file that is not a 64-bit ELF shared object or is cut short.
std::vector<std::string> NeededLibraries(const std::string& path);

// The folders the system's libraries lie in: the C library's own folder,
// and its twin under /usr or outside it.
std::vector<std::string> SystemLibraryFolders();

// Every library `name` needs, directly or not, each after all it needs, and
// `name` last. A name whose file is in none of folders is left out together
// with what only it needs; empty when `name` itself is not found.
std::vector<std::string> DependencyOrder(const std::string& name, const std::vector<std::string>& folders);

// Opens the first of names found in the system folders the way a plain
// dlopen would, but its dependencies one dlopen each, leaves first; the
// library itself is left for the caller's dlopen, which then finds the
// whole tree mapped. A dependency that fails to open alone is left to that
// dlopen too. Handles are kept for the life of the process.
void OpenDependenciesOneByOne(std::initializer_list<const char*> names);

}  // namespace dw::platform
