#include "field_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orbelin::test {

namespace {

std::vector<std::string> Fields(std::string bytes, const orbelin::CodePage& page) {
    orbelin::FieldReader reader(std::move(bytes), page);
    std::vector<std::string> fields;
    std::string field;
    while (reader.Next(field)) fields.push_back(field);
    return fields;
}

struct FieldCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Expected;

    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.Name; }
};

class FieldReaderTest : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldReaderTest, SplitsFields) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(Fields(c.Bytes, orbelin::CodePage("windows-1252")), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldReaderTest,
                         testing::Values(FieldCase{"QuotedCommaStaysInField",
                                                   "1,\"Hello, world\"\r\n2,plain\r\n",
                                                   {"1", "Hello, world", "2", "plain"}},
                                         FieldCase{"UnquotedCommaSplits", "1,Hello, world\n", {"1", "Hello", "world"}},
                                         FieldCase{"LeadingSpacesSkipped", "   x,  \"  y \"\n", {"x", "  y "}},
                                         FieldCase{"CrOnlyLineEnds", "a\rb\rc", {"a", "b", "c"}},
                                         FieldCase{"CrLfIsOneLineEnd", "a\r\nb\r\n", {"a", "b"}},
                                         FieldCase{"LfLineEnds", "a\nb\n", {"a", "b"}},
                                         FieldCase{"TextAfterClosingQuoteIgnored", "\"ab\"cd,e\n", {"ab", "e"}},
                                         FieldCase{"UnterminatedQuoteRunsToEnd", "\"abc", {"abc"}},
                                         FieldCase{"EmptyFieldBetweenCommas", "a,,b", {"a", "", "b"}},
                                         FieldCase{"EmptyFile", "", {}}, FieldCase{"OnlySpaces", "   ", {}}),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.Name); });

TEST(FieldReaderCodePage, ConvertsThroughTheCodePage) {
    EXPECT_EQ(Fields("\"\xC1\xE8\xDE\xED\xE1\"", orbelin::CodePage("windows-1253")), std::vector<std::string>{"Αθήνα"});
    EXPECT_EQ(Fields("Caf\xE9 \x80", orbelin::CodePage("windows-1252")), std::vector<std::string>{"Café €"});
}

TEST(FieldReaderCodePage, UndefinedByteNeitherDropsNorShiftsText) {
    // 0x81 is undefined in windows-1252.
    EXPECT_EQ(Fields("a\x81z,next", orbelin::CodePage("windows-1252")),
              (std::vector<std::string>{"a\xEF\xBF\xBDz", "next"}));
}

TEST(CodePage, UnknownNameIsInvalid) {
    EXPECT_FALSE(orbelin::CodePage("no-such-code-page").Valid());
    EXPECT_TRUE(orbelin::CodePage("windows-1253").Valid());
}

}  // namespace

}  // namespace orbelin::test
