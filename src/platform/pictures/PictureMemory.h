#pragma once
// The C library's allocator hands blocks of a full-screen picture's size
// (1.5 MB at 800 x 480) straight back to the system when they are freed, and
// takes fresh ones for the next: every screen load then pays the kernel for
// each page again. Called once at start, before any picture is made, this
// keeps freed memory in the process for the next pictures, up to a bound.
namespace dw::platform {

void KeepFreedPictureMemory();

// Every thread allocates from one of two pools, not from one of its own:
// a film's player runs a score of decoding threads, and what each one's
// pool keeps after the film is closed cannot be given back while a few of
// its blocks live on (the program held three times its fresh memory after
// a film). Called once at start, before any thread is made.
void ShareMemoryPools();

// Gives the freed memory back to the system (whole free pages anywhere in
// the heap, not only at its top): for after an unloaded screen's layers
// were freed, so that a bound on loaded screens bounds the memory too.
void GiveBackFreedMemory();

// Freed drawing memory of at least this many bytes at once (two
// full-screen layers at 800 x 480) is given back; less stays for reuse.
inline constexpr unsigned long kGiveBackBytes = 3ul << 20;

}  // namespace dw::platform
