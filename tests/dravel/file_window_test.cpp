#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "decoder.h"
#include "dravel_test_support.h"
#include "row_harness.h"
#include "test_files.h"

namespace dravel::test {
namespace {

using test::PrintTo;

// Whole rows, and what each page leaves for the next one.
class RowRecorder : public LineCollector {
public:
    RowRecorder() : LineCollector(' ', '|') {}
    void EndPage(const DecoderState& s) {
        char text[64];
        std::snprintf(text, sizeof text, "=%X rows %lld fetch %lld", static_cast<unsigned>(s.NextPageStart),
                      static_cast<long long>(s.RowCount), static_cast<long long>(s.FetchCount));
        Pages.push_back(Text + text);
        Text.clear();
    }

    std::vector<std::string> Pages;
};

std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed, std::string_view tailHex = "") {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    for (const std::uint8_t b : Bytes(tailHex)) bytes.push_back(b);
    return bytes;
}

// The continuous listing, then a page from many starts: the first bytes,
// every 997th, and the last bytes of the file and just past them, each at a
// screen of rows and at the full 1000-byte window.
std::vector<std::string> ListEverything(Decoder& decoder) {
    DecoderState& state = decoder.State();
    const std::int64_t length = state.FileLength;
    std::vector<std::int64_t> starts;
    for (std::int64_t start = 0; start < 40; ++start) starts.push_back(start);
    for (std::int64_t start = 40; start < length; start += 997) starts.push_back(start);
    for (std::int64_t start = std::max<std::int64_t>(0, length - 40); start <= length + 2; ++start) {
        starts.push_back(start);
    }
    RowRecorder recorder;
    decoder.ListAll(0, recorder);
    recorder.EndPage(state);
    for (const std::int64_t start : starts) {
        for (const std::int16_t rows : {std::int16_t{25}, std::int16_t{32767}}) {
            state.VisibleRows = rows;
            decoder.ListPage(start, recorder);
            recorder.EndPage(state);
        }
    }
    return recorder.Pages;
}

std::vector<std::string> ListInMemory(std::vector<std::uint8_t> bytes) {
    ReadyDecoder decoder(std::move(bytes));
    return ListEverything(decoder);
}

void ExpectSamePages(const std::vector<std::string>& paged, const std::vector<std::string>& whole) {
    ASSERT_EQ(paged.size(), whole.size());
    for (std::size_t i = 0; i < paged.size(); ++i) ASSERT_EQ(paged[i], whole[i]) << "listing " << i;
}

class FileWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        mPath = testing::TempDir() + "file_window_" + name + ".bin";
    }
    void TearDown() override { std::filesystem::remove(mPath); }

    void Write(const std::vector<std::uint8_t>& bytes) {
        std::ofstream(mPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A decoder listing mPath, windowSize bytes read at a time.
    void Open(ReadyDecoder& decoder, std::size_t windowSize) {
        orbelin::FileFailure failure;
        ASSERT_TRUE(decoder.OpenFile(mPath, windowSize, failure)) << failure.Reason;
    }

    std::string mPath;
};

struct WindowCase {
    std::string_view Name;
    std::size_t WindowSize;
};

// Down to one byte, so that every instruction straddles a window's edge.
constexpr WindowCase kWindowCases[] = {
    {"OneByte", 1}, {"ThreeBytes", 3}, {"SixteenBytes", 16}, {"FourKiB", 4096}, {"PageWindow", kPageWindowSize},
};

class PagedFileTest : public FileWindowTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(PagedFileTest, ListsExactlyAsTheWholeFileInMemory) {
    const std::vector<std::uint8_t> files[] = {
        {},
        RandomBytes(1, 1),
        RandomBytes(15, 2, "E8 01 02"),  // ends in a cut-off call
        RandomBytes(4097, 3),
        RandomBytes(70001, 4, "0F"),  // longer than a page window; ends in a lone escape byte
    };
    for (const auto& bytes : files) {
        SCOPED_TRACE(bytes.size());
        Write(bytes);
        ReadyDecoder decoder;
        Open(decoder, GetParam().WindowSize);
        ASSERT_EQ(decoder.State().FileLength, bytes.size());
        ExpectSamePages(ListEverything(decoder), ListInMemory(bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PagedFileTest, testing::ValuesIn(kWindowCases), CaseName<WindowCase>);

struct ChangeCase {
    std::string_view Name;
    std::size_t NewLength;
};

constexpr std::size_t kOpenedLength = 5000;

// The length when the file was opened stays the end of the data; bytes the
// file lost since read as 0, bytes it gained are not listed.
constexpr ChangeCase kChangeCases[] = {
    {"EmptiedOut", 0},
    {"ShrunkToHalf", kOpenedLength / 2},
    {"ShrunkByOneByte", kOpenedLength - 1},
    {"Grown", 3 * kOpenedLength},
};

class ChangedAfterOpenTest : public FileWindowTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedAfterOpenTest, ReadsTheOpenedLengthWithZerosForLostBytes) {
    std::vector<std::uint8_t> bytes = RandomBytes(kOpenedLength, 5);
    Write(bytes);
    ReadyDecoder decoder;
    Open(decoder, 1024);
    bytes.resize(GetParam().NewLength, 0x90);
    Write(bytes);
    bytes.resize(kOpenedLength, 0);
    ExpectSamePages(ListEverything(decoder), ListInMemory(bytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedAfterOpenTest, testing::ValuesIn(kChangeCases), CaseName<ChangeCase>);

struct LastBytesCase {
    std::string_view Name;
    std::string_view TailHex;  // the file's last bytes; zeros before them
    std::uint32_t Start;
    std::int16_t VisibleRows;
    std::string Page;
};

constexpr std::string_view kAdds =
    "FFFF:FFF0 0000 add byte ptr [eax],al|FFFF:FFF2 0000 add byte ptr [eax],al|"
    "FFFF:FFF4 0000 add byte ptr [eax],al|";

// Key a on the last pages of the largest file listed: the page started at
// NextPageStart, which the cut-off call and the end of the data keep.
const LastBytesCase kLastBytesCases[] = {
    {"CutOffCallEndsThePage", "90 B8 01 02 03 04 E8 01 02", 0xFFFFFFF0, 100,
     std::string(kAdds) + "FFFF:FFF6 90 nop |FFFF:FFF7 B801020304 mov eax,04030201|=FFFFFFF0 rows 5 fetch 0"},
    {"FullPageBeforeTheEnd", "90 B8 01 02 03 04 E8 01 02", 0xFFFFFFF0, 4,
     std::string(kAdds) + "FFFF:FFF6 90 nop |=FFFFFFF7 rows 4 fetch 0"},
    {"StartOnTheCutOffCall", "90 B8 01 02 03 04 E8 01 02", 0xFFFFFFFC, 100, "=FFFFFFFC rows 0 fetch 0"},
    {"ModRmPastTheEndReadsZero", "90 B8 01 02 03 04 E8 01 02", 0xFFFFFFFE, 100,
     "FFFF:FFFE 0200 add al,byte ptr [eax]|=FFFFFFFE rows 1 fetch 0"},
    {"TwoBytesPastTheEndReadZero", "90 0F", 0xFFFFFFFD, 100,
     "FFFF:FFFD 90 nop |FFFF:FFFE 0F0000 sldt word ptr [eax]|=FFFFFFFD rows 2 fetch 0"},
    {"StartAtTheEnd", "90 0F", 0xFFFFFFFF, 100, "=FFFFFFFF rows 0 fetch 0"},
};

class LastBytesTest : public FileWindowTest, public testing::WithParamInterface<LastBytesCase> {};

TEST_P(LastBytesTest, LargestFileListsItsLastPage) {
    const LastBytesCase& c = GetParam();
    const std::vector<std::uint8_t> tail = Bytes(c.TailHex);
    {
        // Sparse: 4 GiB less one byte of apparent size, no disk space.
        std::ofstream(mPath, std::ios::binary | std::ios::trunc);
        std::filesystem::resize_file(mPath, 0xFFFFFFFFu);
        ASSERT_TRUE(orbelin::test::WriteAt(mPath, 0xFFFFFFFFu - tail.size(),
                                           {reinterpret_cast<const char*>(tail.data()), tail.size()}));
    }
    ReadyDecoder decoder;
    Open(decoder, kPageWindowSize);
    DecoderState& state = decoder.State();
    ASSERT_EQ(state.FileLength, 0xFFFFFFFFu);
    state.VisibleRows = c.VisibleRows;
    state.NextPageStart = c.Start;
    RowRecorder recorder;
    decoder.NextPage(recorder);
    recorder.EndPage(state);
    EXPECT_EQ(recorder.Pages.at(0), c.Page);
}

INSTANTIATE_TEST_SUITE_P(Cases, LastBytesTest, testing::ValuesIn(kLastBytesCases), CaseName<LastBytesCase>);

}  // namespace
}  // namespace dravel::test
