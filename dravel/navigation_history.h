#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace dravel {

// A place in the listing: the page, by its start, and the row selected on it.
struct ListingPlace {
    std::uint32_t PageStart = 0;
    // -1 for none.
    int SelectedRow = -1;

    bool operator==(const ListingPlace&) const = default;
};

// Back and forward over the jumps of one listing (a follow, a go-to, a find,
// End, Home), as a web browser goes back and forward over its links. Paging in
// between is not a jump: Back returns to where the last jump left from,
// however far the user paged since. Each instruction set keeps its own, since
// the same place lists other rows in another set.
class NavigationHistory {
public:
    // Places kept, back and forward together: 8 bytes each. When full, the
    // oldest place to go back to is dropped.
    static constexpr std::size_t kPlaces = 256;

    // A jump away from from: Back returns there; what Forward would have gone
    // to is dropped.
    void Record(ListingPlace from);
    // The place to go back to from current, which Forward then returns to;
    // none when no jump is left to go back over.
    std::optional<ListingPlace> Back(ListingPlace current);
    // The place Back last left, back again from current.
    std::optional<ListingPlace> Forward(ListingPlace current);

    std::size_t BackCount() const { return mBack.size(); }
    std::size_t ForwardCount() const { return mForward.size(); }

private:
    // The newest last, in both.
    std::deque<ListingPlace> mBack;
    std::vector<ListingPlace> mForward;
};

}  // namespace dravel
