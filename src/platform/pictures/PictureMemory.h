#pragma once
// The C library's allocator hands blocks of a full-screen picture's size
// (1.5 MB at 800 x 480) straight back to the system when they are freed, and
// takes fresh ones for the next: every screen load then pays the kernel for
// each page again. Called once at start, before any picture is made, this
// keeps freed memory in the process for the next pictures, up to a bound.
namespace dw::platform {

// Also reserves the heap's first 48 MB for huge pages (ReserveHugePageHeap).
void KeepFreedPictureMemory();

// Every thread allocates from one of two pools, not from one of its own:
// a film's player runs a score of decoding threads, and what each one's
// pool keeps after the film is closed cannot be given back while a few of
// its blocks live on (the program held three times its fresh memory after
// a film). Called once at start, before any thread is made.
void ShareMemoryPools();

// Asks the kernel for 2 MB pages on the heap's next 48 MB. Each first
// touch of a 4 KB page costs a fault, tens of microseconds on a virtual
// machine: the start-up's full-screen pictures, frame and scratch (about
// 1,500 of them on the start-up's thread) come to a handful of faults of
// 2 MB. The memory a picture holds stays the same; a 2 MB page is taken
// whole when first touched. Where huge pages are off this does nothing.
void ReserveHugePageHeap();

// Gives the freed memory back to the system (whole free pages anywhere in
// the heap, not only at its top): for after an unloaded screen's layers
// were freed, so that a bound on loaded screens bounds the memory too.
void GiveBackFreedMemory();

// Freed drawing memory of at least this many bytes at once (two
// full-screen layers at 800 x 480) is given back; less stays for reuse.
inline constexpr unsigned long kGiveBackBytes = 3ul << 20;

}  // namespace dw::platform
