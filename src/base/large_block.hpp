// Advice for the large blocks a long list is written into once (an answer of tens of MB, a fresh
// vector of records).
#pragma once

#include <cstddef>

namespace lgv {

// Asks the kernel to back the block with huge pages where it can (transparent huge pages in
// "madvise" mode): a block that is written once from start to end then takes one page fault
// per 2 MiB instead of one per 4 KiB, which in a fresh process costs more than writing the list.
// Only whole 2 MiB stretches inside the block are advised; a block under 4 MiB is left alone.
// It is advice: a kernel that cannot follow it changes nothing.
void advise_huge_pages(const void* data, std::size_t bytes);

// Has the allocator keep what a long list frees at the top of its heap (up to 256 MiB), grow the heap
// in steps of 64 MiB and take blocks up to 32 MiB from it, instead of handing the memory back after
// each list and faulting it in again, 4 KiB at a time, for the next: for 50,000 records that cost more
// than building them. Memory never touched costs nothing. Process-wide: a program calls it once, first
// thing in main.
void keep_freed_heap();

}  // namespace lgv
