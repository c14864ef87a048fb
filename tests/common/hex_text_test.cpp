/*
 * Pins the hex text helpers: one digit's value, digit pairs to bytes, a leading number, a typed
 * offset, and byte, 32-bit and offset text. Parsers are checked against tables of text and
 * expected value. Each printer is checked in its append form and in its form that writes into a
 * buffer, which must fill its fixed width and touch nothing past it.
 */
#include "hex_text.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace orbelin::test {
namespace {

struct DigitCase {
    char Digit;
    int Value;
};

// The characters on either side of each digit and letter range ('/', ':', '@', '`', 'G', 'g') are
// here so that a range check off by one fails; -1 means not a hex digit.
constexpr DigitCase kDigitCases[] = {
    {'0', 0},  {'9', 9},  {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15}, {'G', -1},
    {'g', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'`', -1}, {' ', -1}, {'\0', -1},
};

TEST(HexDigitValue, DigitsOfEitherCaseAndNothingElse) {
    for (const DigitCase& c : kDigitCases) EXPECT_EQ(HexDigitValue(c.Digit), c.Value) << "'" << c.Digit << "'";
}

TEST(HexBytes, PairsDigitsAndSkipsTheRest) {
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(HexBytes("8B 45 08"), (Bytes{0x8B, 0x45, 0x08}));
    EXPECT_EQ(HexBytes("8b4508"), (Bytes{0x8B, 0x45, 0x08}));
    // Non-digits are skipped, and a final digit without a partner, C here, gives no byte.
    EXPECT_EQ(HexBytes("0F-B6 C"), (Bytes{0x0F, 0xB6}));
    EXPECT_EQ(HexBytes(""), Bytes{});
}

struct LeadingCase {
    std::string_view Text;
    std::uint32_t Value;
    bool Fits;
};

void PrintTo(const LeadingCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }

// Value keeps the low 32 bits as digits come in, and Fits turns false once a set bit is pushed
// past bit 31. In 123456789 the leading 1 falls off, leaving 0x23456789, while sixteen digits
// whose extra leading ones are zeros still fit.
constexpr LeadingCase kLeadingCases[] = {
    {"", 0, true},
    {"!", 0, true},
    {"7F", 0x7F, true},
    {"12345678,eax", 0x12345678, true},
    {"FFFFFFFA", 0xFFFFFFFA, true},
    {"ffffffff", 0xFFFFFFFF, true},
    {"1aZ9", 0x1A, true},
    {"0000000000000001", 1, true},
    // Past 32 bits: the low 32 bits, and the number does not fit.
    {"100000000", 0, false},
    {"123456789", 0x23456789, false},
    {"FFFFFFFFF", 0xFFFFFFFF, false},
};

class ParseLeadingHexTest : public testing::TestWithParam<LeadingCase> {};

TEST_P(ParseLeadingHexTest, ReadsDigitsUpToTheFirstOther) {
    const LeadingHex number = ParseLeadingHex(GetParam().Text);
    EXPECT_EQ(number.Value, GetParam().Value) << "value";
    EXPECT_EQ(number.Fits, GetParam().Fits) << "fits";
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseLeadingHexTest, testing::ValuesIn(kLeadingCases));

struct ParsedOffsetCase {
    std::string_view Text;
    std::optional<std::uint32_t> Value;
};

void PrintTo(const ParsedOffsetCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }

// clang-format off
constexpr ParsedOffsetCase kParsedOffsetCases[] = {
    {"0", 0},
    {"1a2F", 0x1A2F},
    {"0x1A2F", 0x1A2F},
    {"0X1a2f", 0x1A2F},
    {"0001:0A2F", 0x10A2F},
    {"ffff:fffe", 0xFFFFFFFE},
    {"FFFFFFFF", 0xFFFFFFFF},
    {"0x00000000FFFFFFFF", 0xFFFFFFFF},
    // Not an offset: nothing is read from the front of it.
    {"", std::nullopt},
    {"0x", std::nullopt},
    {"0x4G", std::nullopt},
    {"4G", std::nullopt},
    {"zz", std::nullopt},
    {" 4", std::nullopt},
    {"4 ", std::nullopt},
    {"-1", std::nullopt},
    {"+1", std::nullopt},
    {"100000000", std::nullopt},
    {"0x100000000", std::nullopt},
    {"1:0A2F", std::nullopt},
    {"0001:A2F", std::nullopt},
    {"0001:0A2F0", std::nullopt},
    {"0x01:0A2F", std::nullopt},
    {"0001;0A2F", std::nullopt},
    {"00010A2F:", std::nullopt},
};
// clang-format on

class ParseOffsetTextTest : public testing::TestWithParam<ParsedOffsetCase> {};

// The whole text must parse or nothing is returned. It is either hex of at most 32 bits with an
// optional 0x or 0X, or exactly four digits, a colon and four digits, read as high * 0x10000 +
// low, so 0001:0A2F gives 0x10A2F. Spaces, signs, a prefix on the listing form and any other
// separator all give nullopt.
TEST_P(ParseOffsetTextTest, TakesHexOrTheListingFormWhole) {
    EXPECT_EQ(ParseOffsetText(GetParam().Text), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseOffsetTextTest, testing::ValuesIn(kParsedOffsetCases));

struct DigitsCase {
    std::uint32_t Value;
    std::string_view Byte;  // of the low eight bits
    std::string_view Hex32;
};

// clang-format off
constexpr DigitsCase kDigitsCases[] = {
    {0, "00", "00000000"},
    {0x0F, "0F", "0000000F"},
    {0xA5, "A5", "000000A5"},
    {0x12345678, "78", "12345678"},
    {0xFFFFFF82, "82", "FFFFFF82"},
};
// clang-format on

void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.Hex32; }

class HexDigitsTest : public testing::TestWithParam<DigitsCase> {};

TEST_P(HexDigitsTest, UpperCaseWithLeadingZeros) {
    const DigitsCase& c = GetParam();
    std::string text = "ab";
    // The cast keeps only the low eight bits, so 0x12345678 writes 78.
    AppendHexByte(text, static_cast<std::uint8_t>(c.Value));
    EXPECT_EQ(text, "ab" + std::string(c.Byte)) << "append byte";
    text = "ab";
    AppendHex32(text, c.Value);
    EXPECT_EQ(text, "ab" + std::string(c.Hex32)) << "append 32";

    // The write forms touch their own characters only.
    std::string written(9, '-');
    // Starting from nine dashes, WriteHexByte must replace only the first two characters and
    // WriteHex32 only the first eight; the last dash shows that no terminator is written.
    WriteHexByte(written.data(), static_cast<std::uint8_t>(c.Value));
    EXPECT_EQ(written, std::string(c.Byte) + "-------") << "write byte";
    WriteHex32(written.data(), c.Value);
    EXPECT_EQ(written, std::string(c.Hex32) + "-") << "write 32";
}

INSTANTIATE_TEST_SUITE_P(Cases, HexDigitsTest, testing::ValuesIn(kDigitsCases));

struct OffsetTextCase {
    std::uint32_t Offset;
    std::string_view Text;
};

// clang-format off
constexpr OffsetTextCase kOffsetTextCases[] = {
    {0, "0000:0000"},
    {0x1A2F, "0000:1A2F"},
    {0xFFFF, "0000:FFFF"},
    {0x10000, "0001:0000"},
    {0xFFFFFFFF, "FFFF:FFFF"},
};
// clang-format on

void PrintTo(const OffsetTextCase& c, std::ostream* os) { *os << c.Text; }

class OffsetTextTest : public testing::TestWithParam<OffsetTextCase> {};

// The high and low halves of the offset take four digits each: 0x10000 gives 0001:0000.
TEST_P(OffsetTextTest, EightDigitsSplitAfterTheFourth) {
    EXPECT_EQ(OffsetText(GetParam().Offset), GetParam().Text);
    // kOffsetTextSize characters are written; the extra '+' must survive.
    std::string written(kOffsetTextSize + 1, '+');
    WriteOffsetText(written.data(), GetParam().Offset);
    EXPECT_EQ(written, std::string(GetParam().Text) + "+") << "write";
}

INSTANTIATE_TEST_SUITE_P(Cases, OffsetTextTest, testing::ValuesIn(kOffsetTextCases));

}  // namespace
}  // namespace orbelin::test
