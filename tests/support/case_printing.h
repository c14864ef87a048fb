#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "dravel_test_support.h"

// Test names and failure messages show a case by its name or by its input
// bytes, not by the struct's memory. gtest finds PrintTo through the case's
// own namespace: a test brings these in there with a using-declaration.
namespace dravel::test {

template <typename Case>
    requires requires(const Case& c) { c.Name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

template <typename Case>
    requires requires(const Case& c) { c.Hex; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.Hex; }

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.Name);
}

template <typename Case>
std::string HexCaseName(const testing::TestParamInfo<Case>& info) {
    return HexName(info.param.Hex);
}

}  // namespace dravel::test
