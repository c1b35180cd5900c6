#include "tests/channel/allocation_counter.h"

#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
}

namespace {
// Initial-exec TLS of the program itself: reading it never allocates.
thread_local std::size_t allocationsMade = 0;
thread_local int openScopes = 0;

void count() {
    if (openScopes > 0) ++allocationsMade;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count_, std::size_t size) {
    count();
    return __libc_calloc(count_, size);
}
void* realloc(void* memory, std::size_t size) {
    count();
    return __libc_realloc(memory, size);
}
void free(void* memory) { __libc_free(memory); }
}

namespace tocko::testing {

AllocationCount::AllocationCount() : start_(allocationsMade) { ++openScopes; }

AllocationCount::~AllocationCount() { --openScopes; }

std::size_t AllocationCount::allocations() const { return allocationsMade - start_; }

}  // namespace tocko::testing
