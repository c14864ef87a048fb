#include "memory_return.h"

#if defined(__GLIBC__)
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

// Under AddressSanitizer, malloc is the sanitizer's, which malloc_trim does not reach.
#if defined(__SANITIZE_ADDRESS__)
#define ORBELIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBELIN_ASAN 1
#endif
#endif
#ifndef ORBELIN_ASAN
#define ORBELIN_ASAN 0
#endif

namespace orbelin::test {

namespace {

#if defined(__GLIBC__)
// Resident bytes of this process, from /proc/self/statm.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
#endif

// Blocks the size of a result chunk's, each followed by a small one that stays,
// so the freed room lies inside the heap, where freeing alone keeps it.
TEST(ReturnFreedMemory, GivesFreedHeapBlocksBackToTheSystem) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap this checks is glibc's";
#elif ORBELIN_ASAN
    GTEST_SKIP() << "AddressSanitizer keeps freed blocks in its own heap";
#else
    constexpr std::size_t kBlock = 16 << 10;
    constexpr std::size_t kBlocks = 4096;  // 64 MiB
    std::vector<std::unique_ptr<char[]> > blocks;
    std::vector<std::unique_ptr<char[]> > pins;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks.emplace_back(new char[kBlock]);
        std::memset(blocks.back().get(), 1, kBlock);
        pins.emplace_back(new char[16]);
    }
    const std::size_t filled = ResidentBytes();
    blocks.clear();
    const std::size_t freed = ResidentBytes();
    ReturnFreedMemory();
    const std::size_t returned = ResidentBytes();

    // Freeing alone keeps most of the room; returning gives it back.
    EXPECT_GT(freed, filled - kBlocks * kBlock / 2);
    EXPECT_LT(returned, freed - kBlocks * kBlock * 3 / 4);
#endif
}

}  // namespace

}  // namespace orbelin::test
