#include "base/large_block.hpp"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace lgv {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
constexpr int kKeptHeap = 256 << 20;
constexpr int kHeapStep = 64 << 20;
// glibc's largest: what its own threshold would grow to after the first large block, which setting
// the others stops it doing. Larger blocks (a vector of tens of thousands of records) are mapped.
constexpr int kMappedFrom = 32 << 20;

}  // namespace

void advise_huge_pages(const void* data, std::size_t bytes) {
  if (bytes < 2 * kHugePage) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void keep_freed_heap() {
  ::mallopt(M_TRIM_THRESHOLD, kKeptHeap);
  ::mallopt(M_TOP_PAD, kHeapStep);
  ::mallopt(M_MMAP_THRESHOLD, kMappedFrom);
}

}  // namespace lgv
