#include "navigation_history.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

namespace dravel::test {
namespace {

ListingPlace At(std::uint32_t start, int row = -1) { return {start, row}; }

// Three jumps, A to B to C to D: Back retraces them to A, Forward to D again.
TEST(NavigationHistory, BackAndForwardRetraceTheJumps) {
    NavigationHistory history;
    const ListingPlace a = At(0x10, 3), b = At(0x500), c = At(0x500, 0), d = At(0x20, 7);
    history.Record(a);
    history.Record(b);
    history.Record(c);
    EXPECT_EQ(history.Back(d), c);
    EXPECT_EQ(history.Back(c), b);
    EXPECT_EQ(history.Back(b), a);
    EXPECT_EQ(history.Back(a), std::nullopt);
    EXPECT_EQ(history.Forward(a), b);
    EXPECT_EQ(history.Forward(b), c);
    EXPECT_EQ(history.Forward(c), d);
    EXPECT_EQ(history.Forward(d), std::nullopt);
    EXPECT_EQ(history.Back(d), c);
}

// Back returns to the place the jump left, whatever paging followed it; the
// place Back leaves is where Forward returns, paged or not.
TEST(NavigationHistory, PagingBetweenJumpsIsNotAPlace) {
    NavigationHistory history;
    history.Record(At(0x100, 2));
    // Gone to 0x900, then paged to 0x980 and 0xA00.
    EXPECT_EQ(history.Back(At(0xA00, 5)), At(0x100, 2));
    // Paged back from 0x100 to 0x80.
    EXPECT_EQ(history.Forward(At(0x80)), At(0xA00, 5));
    EXPECT_EQ(history.Back(At(0xA40)), At(0x80));
}

// A jump after going back drops the way forward.
TEST(NavigationHistory, JumpDropsTheWayForward) {
    NavigationHistory history;
    history.Record(At(1));
    history.Record(At(2));
    EXPECT_EQ(history.Back(At(3)), At(2));
    history.Record(At(2));
    EXPECT_EQ(history.ForwardCount(), 0u);
    EXPECT_EQ(history.Forward(At(4)), std::nullopt);
    EXPECT_EQ(history.Back(At(4)), At(2));
    EXPECT_EQ(history.Back(At(2)), At(1));
}

// Past its bound the oldest places go; back and forward together stay within it.
TEST(NavigationHistory, KeepsTheNewestPlacesWithinItsBound) {
    constexpr std::uint32_t kJumps = NavigationHistory::kPlaces + 44;
    NavigationHistory history;
    for (std::uint32_t jump = 0; jump < kJumps; ++jump) history.Record(At(jump));
    EXPECT_EQ(history.BackCount(), NavigationHistory::kPlaces);
    ListingPlace current = At(kJumps);
    for (std::uint32_t back = 1; back <= 100; ++back) {
        const std::optional<ListingPlace> place = history.Back(current);
        ASSERT_EQ(place, At(kJumps - back));
        current = *place;
    }
    EXPECT_EQ(history.BackCount() + history.ForwardCount(), NavigationHistory::kPlaces);
    // Forward again and a new jump: still the bound, the oldest gone.
    history.Forward(current);
    history.Record(At(0xFFFF));
    history.Record(At(0xFFFE));
    EXPECT_EQ(history.ForwardCount(), 0u);
    EXPECT_EQ(history.BackCount(), NavigationHistory::kPlaces - 99 + 2);
    current = At(0);
    std::uint32_t oldest = 0;
    while (const std::optional<ListingPlace> place = history.Back(current)) {
        current = *place;
        oldest = place->PageStart;
    }
    EXPECT_EQ(oldest, kJumps - NavigationHistory::kPlaces);
}

}  // namespace
}  // namespace dravel::test
