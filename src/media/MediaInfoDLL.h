#pragma once
// The MediaInfo library's plain C interface, with texts in UTF-8, and the
// copy of the texts it returns.
#include <cstddef>
#include <string>

namespace dw::mediainfo {

using Handle = void*;

// A new handle whose texts are UTF-8; free it with Delete.
Handle New();
// 1 when the file was opened and read, 0 otherwise.
size_t Open(Handle handle, const std::string& path);
std::string Option(Handle handle, const std::string& option, const std::string& value);
// The report as the "Inform" option shapes it; valid until the next call on
// the handle.
const char* Inform(Handle handle);
void Close(Handle handle);
void Delete(Handle handle);

// A copy of the zero-terminated text at the pointer; a null pointer gives "".
std::string WideStringFromPointer(const char* text);

}  // namespace dw::mediainfo
