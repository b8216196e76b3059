// Running out of memory on purpose: this header replaces the program's
// global operator new so that, within an AllocationLimit, any single
// allocation larger than the limit fails with std::bad_alloc, as it would
// with too little memory. Include it in one source file of a test program.
#pragma once

#include <cstdlib>
#include <limits>
#include <new>

namespace test {

inline std::size_t largestAllocation = std::numeric_limits<std::size_t>::max();

class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t bytes) { largestAllocation = bytes; }
    ~AllocationLimit() { largestAllocation = std::numeric_limits<std::size_t>::max(); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};

}  // namespace test

void* operator new(std::size_t size) {
    if (size > test::largestAllocation) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
