#pragma once
// Where the dynamic loader would find a library, without loading it: the
// folders of LD_LIBRARY_PATH, then the loader's cache (/etc/ld.so.cache),
// then the default folders. The answer is the path as the loader would name
// the loaded file. Opening a library maps its whole dependency tree; a
// caller that only needs to read the file (a version text) asks here.
#include <initializer_list>
#include <optional>
#include <string>

namespace dw::platform {

std::optional<std::string> FindLibraryFile(const std::string& soname);

// The same search over given places, for tests: a colon-separated folder
// list as LD_LIBRARY_PATH holds, a cache file, and the default folders.
std::optional<std::string> FindLibraryFile(const std::string& soname, const std::string& libraryPath,
                                           const std::string& cacheFile,
                                           const std::initializer_list<const char*>& defaults);

// The 64-bit entries of a loader cache (the "glibc-ld.so.cache1.1" layout):
// the value of the first entry named soname, nullopt when the file is no
// such cache, is damaged or does not name it.
std::optional<std::string> LookUpLoaderCache(const std::string& bytes, const std::string& soname);

}  // namespace dw::platform
