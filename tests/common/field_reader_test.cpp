/*
 * Checks that FieldReader splits bytes into fields as the cases below expect, and that CodePage
 * maps single bytes to UTF-8. Fields drains a reader by calling Next until it returns false, so
 * each case compares the whole list of fields at once. FieldCase rows cover quoting, leading
 * spaces and the three line-end forms under windows-1252. kCodePageCases checks single bytes
 * across several code pages, undefined ones included.
 */
#include "field_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orbelin::test {

namespace {

// The one field string is reused for every call, and push_back copies it as Next left it; input
// with no field gives an empty vector.
std::vector<std::string> Fields(std::string bytes, const orbelin::CodePage& page) {
    orbelin::FieldReader reader(std::move(bytes), page);
    std::vector<std::string> fields;
    std::string field;
    while (reader.Next(field)) fields.push_back(field);
    return fields;
}

// Name is both the suffix of the generated test name and what PrintTo shows gtest for the
// parameter, so it must be unique and fit in a test name.
struct FieldCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Expected;

    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.Name; }
};

class FieldReaderTest : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldReaderTest, SplitsFields) {
    const FieldCase& c = GetParam();
    // Every row is read as windows-1252, which is why QuotedWindowsPath expects its single byte E9
    // back as the two bytes C3 A9.
    EXPECT_EQ(Fields(c.Bytes, orbelin::CodePage("windows-1252")), c.Expected);
}

// A comma splits only outside quotes. Spaces before a field are skipped but kept inside quotes,
// and text after a closing quote is dropped up to the next comma. An unterminated quote takes the
// rest of the input. Input of only spaces gives no field, while two adjacent commas give an empty
// one.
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
                                         FieldCase{"EmptyFile", "", {}}, FieldCase{"OnlySpaces", "   ", {}},
                                         FieldCase{"QuotedWindowsPath",
                                                   "\"C:\\Program Files\\Host, 2\\caf\xE9.bin\",x\r\n",
                                                   {"C:\\Program Files\\Host, 2\\caf\xC3\xA9.bin", "x"}}),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.Name); });

TEST(FieldReaderCodePage, ConvertsThroughTheCodePage) {
    EXPECT_EQ(Fields("\"\xC1\xE8\xDE\xED\xE1\"", orbelin::CodePage("windows-1253")), std::vector<std::string>{"Αθήνα"});
    EXPECT_EQ(Fields("Caf\xE9 \x80", orbelin::CodePage("windows-1252")), std::vector<std::string>{"Café €"});
}

// z must still follow the three replacement bytes, so an undefined byte becomes exactly one
// character and the next field is untouched.
TEST(FieldReaderCodePage, UndefinedByteNeitherDropsNorShiftsText) {
    // 0x81 is undefined in windows-1252.
    EXPECT_EQ(Fields("a\x81z,next", orbelin::CodePage("windows-1252")),
              (std::vector<std::string>{"a\xEF\xBF\xBDz", "next"}));
}

TEST(CodePage, UnknownNameIsInvalid) {
    EXPECT_FALSE(orbelin::CodePage("no-such-code-page").Valid());
    EXPECT_TRUE(orbelin::CodePage("windows-1253").Valid());
}

// The same characters whichever system makes the table (iconv or Windows),
// holes of the code page included.
struct CodePageCase {
    const char* Name;
    unsigned char Byte;
    const char* Utf8;  // nullptr: undefined, shown as U+FFFD
};

// clang-format off
constexpr CodePageCase kCodePageCases[] = {
    {"windows-1252", 0x41, "A"},
    {"windows-1252", 0x80, "\xE2\x82\xAC"},
    {"windows-1252", 0x81, nullptr},
    {"windows-1252", 0x9D, nullptr},
    {"windows-1252", 0xE9, "\xC3\xA9"},
    {"windows-1252", 0xFF, "\xC3\xBF"},
    {"windows-1253", 0xE1, "\xCE\xB1"},
    {"windows-1253", 0xA2, "\xCE\x86"},
    {"windows-1253", 0x88, nullptr},
    {"windows-1253", 0xAA, nullptr},
    {"windows-1253", 0xFF, nullptr},
    {"windows-1251", 0xC0, "\xD0\x90"},
    {"CP437", 0x80, "\xC3\x87"},
    {"ISO-8859-7", 0xE1, "\xCE\xB1"},
    {"ISO-8859-1", 0x85, "\xC2\x85"},
    {"MACINTOSH", 0x80, "\xC3\x84"},
};
// clang-format on

TEST(CodePage, MapsBytesAsTheCodePageDefinesThem) {
    // ASSERT_TRUE stops at the first code page name the system does not know, and SCOPED_TRACE
    // names the page and the byte, the byte in decimal. An undefined byte must report Defined
    // false and still give the replacement bytes, not an empty string.
    for (const CodePageCase& c : kCodePageCases) {
        const orbelin::CodePage page(c.Name);
        SCOPED_TRACE(std::string(c.Name) + " byte " + std::to_string(c.Byte));
        ASSERT_TRUE(page.Valid());
        EXPECT_EQ(page.Defined(c.Byte), c.Utf8 != nullptr);
        EXPECT_EQ(page.Utf8(c.Byte), c.Utf8 != nullptr ? c.Utf8 : "\xEF\xBF\xBD");
    }
}

}  // namespace

}  // namespace orbelin::test
