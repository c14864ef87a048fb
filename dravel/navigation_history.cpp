/*
 * Two stacks of places; Back and Forward each move one place from one stack to the other.
 */
#include "navigation_history.h"

namespace dravel {

void NavigationHistory::Record(ListingPlace from) {
    mForward.clear();
    // With forward cleared, back holds every place, so this cap keeps both stacks together within
    // kPlaces, since Back and Forward only move places across.
    if (mBack.size() == kPlaces) mBack.pop_front();
    mBack.push_back(from);
}

std::optional<ListingPlace> NavigationHistory::Back(ListingPlace current) {
    if (mBack.empty()) return std::nullopt;
    const ListingPlace place = mBack.back();
    mBack.pop_back();
    mForward.push_back(current);
    return place;
}

std::optional<ListingPlace> NavigationHistory::Forward(ListingPlace current) {
    if (mForward.empty()) return std::nullopt;
    const ListingPlace place = mForward.back();
    mForward.pop_back();
    mBack.push_back(current);
    return place;
}

}  // namespace dravel
