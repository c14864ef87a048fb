#pragma once

#include <cstddef>
#include <cstdint>

namespace compare {

// How many leading pairs of a[i], b[i] (i < n) are equal: the index of the
// first difference, or n.
std::size_t FirstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

// How many leading pairs differ: the index of the first equal pair, or n.
std::size_t FirstEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

}  // namespace compare
