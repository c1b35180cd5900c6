#pragma once
// Counts the heap allocations (malloc, calloc, realloc; operator new and Qt's containers end in
// them) that the calling thread makes while a counting scope is open. Linking allocation_counter.cpp
// into a test program replaces the C allocator's entry points of the whole program (glibc).

#include <cstddef>

namespace tocko::testing {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations made on this thread since the scope opened.
    std::size_t allocations() const;

private:
    std::size_t start_;
};

}  // namespace tocko::testing
