#pragma once
// The C library's allocator hands blocks of a full-screen picture's size
// (1.5 MB at 800 x 480) straight back to the system when they are freed, and
// takes fresh ones for the next: every screen load then pays the kernel for
// each page again. Called once at start, before any picture is made, this
// keeps freed memory in the process for the next pictures, up to a bound.
namespace dw::platform {

void KeepFreedPictureMemory();

}  // namespace dw::platform
