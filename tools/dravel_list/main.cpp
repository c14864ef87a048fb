// dravel-list: the listing of Dravel on standard output, for scripts, large
// files and benchmarks. The same decoder and driver as the window; the file
// is read in large windows and rows are streamed through one large buffer,
// so memory stays the same whatever the file's size.
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "decoder.h"
#include "hex_text.h"

namespace dravel {
namespace {

constexpr std::string_view kTool = "dravel-list";
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
constexpr std::size_t kFileWindowSize = std::size_t{1} << 20;

constexpr std::string_view kUsage =
    "usage: dravel-list [--start HEX] FILE | dravel-list --page-rows R [--pages N] FILE";

constexpr std::string_view kHelp =
    "  --start HEX     list from offset HEX (hexadecimal, 0x allowed) instead of 0\n"
    "  --page-rows R   list the pages the window shows with R rows visible, each followed by\n"
    "                  '=', a tab and the next page's start\n"
    "  --pages N       with --page-rows, list N pages (1 by default)\n"
    "  -h, --help      show this text\n"
    "Each option may be given once, before or after FILE; -- ends the options.\n"
    "exit status:\n"
    "  0  the listing was written\n"
    "  1  the output could not be written\n"
    "  2  a usage error, or a file that cannot be read (missing, not a regular file, or 4 GiB or larger)\n";

class BufferedRowWriter final : public RowSink {
public:
    explicit BufferedRowWriter(std::FILE* out) : mOut(out), mBuffer(new char[kBufferSize]) {}

    void AddRow(ListedRow row) override {
        const std::string_view bytes = row.Bytes(), mnemonic = row.Mnemonic(), operands = row.Operands();
        const std::size_t length =
            orbelin::kOffsetTextSize + 1 + bytes.size() + 1 + mnemonic.size() + 1 + operands.size() + 1;
        char* at = Reserve(length);
        orbelin::WriteOffsetText(at, row.Offset());
        at += orbelin::kOffsetTextSize;
        *at++ = '\t';
        at = Put(at, bytes);
        *at++ = '\t';
        at = Put(at, mnemonic);
        *at++ = '\t';
        at = Put(at, operands);
        *at = '\n';
        mUsed += length;
    }

    void AddPageEnd(std::uint32_t nextPageStart) {
        char* at = Reserve(11);
        at[0] = '=';
        at[1] = '\t';
        orbelin::WriteHex32(at + 2, nextPageStart);
        at[10] = '\n';
        mUsed += 11;
    }

    bool Flush() {
        Write();
        if (std::fflush(mOut) != 0) Failed();
        return mError == 0;
    }

    // The system's reason for the first write that failed.
    int Error() const { return mError; }

private:
    static char* Put(char* at, std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }

    void Write() {
        if (mUsed > 0 && std::fwrite(mBuffer.get(), 1, mUsed, mOut) != mUsed) Failed();
        mUsed = 0;
    }

    void Failed() {
        if (mError == 0) mError = errno != 0 ? errno : EIO;
    }

    // Room for length bytes; a row longer than the whole buffer gets a buffer of its own.
    char* Reserve(std::size_t length) {
        if (mUsed + length <= mCapacity) return mBuffer.get() + mUsed;
        Write();
        if (length > mCapacity) {
            mBuffer.reset(new char[length]);
            mCapacity = length;
        }
        return mBuffer.get();
    }

    std::FILE* mOut;
    std::unique_ptr<char[]> mBuffer;
    std::size_t mCapacity = kBufferSize;
    std::size_t mUsed = 0;
    int mError = 0;
};

template <typename Number>
bool ParseNumber(std::string_view text, int base, Number& value) {
    if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.empty() || text[0] == '+') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

struct Options {
    std::uint32_t Start = 0;
    bool HasStart = false;
    std::int16_t PageRows = 0;
    bool HasPageRows = false;
    std::uint64_t Pages = 1;
    bool HasPages = false;
    std::string Path;
};

// Returns an empty text on success, else what is wrong.
std::string ReadOptions(const orbelin::CommandLine& line, Options& options) {
    const std::vector<std::string>& files = line.Operands();
    if (files.size() != 1) return files.empty() ? "no FILE" : "more than one FILE";
    options.Path = files[0];
    if (const std::optional<std::string> start = line.Value("--start")) {
        if (!ParseNumber(*start, 16, options.Start)) return "bad --start value '" + *start + "'";
        options.HasStart = true;
    }
    if (const std::optional<std::string> rows = line.Value("--page-rows")) {
        if (!ParseNumber(*rows, 10, options.PageRows)) return "bad --page-rows value '" + *rows + "'";
        options.HasPageRows = true;
    }
    if (const std::optional<std::string> pages = line.Value("--pages")) {
        if (!ParseNumber(*pages, 10, options.Pages) || options.Pages < 1) return "bad --pages value '" + *pages + "'";
        options.HasPages = true;
    }
    if (options.HasStart && options.HasPageRows) return "--start does not go with --page-rows";
    if (options.HasPages && !options.HasPageRows) return "--pages needs --page-rows";
    return {};
}

int Run(int argc, char** argv) {
    orbelin::CommandLine line({"--start", "--page-rows", "--pages"}, {});
    if (!line.Read(argc, argv)) return orbelin::UsageError(kTool, line.Problem(), kUsage);
    if (line.HelpAsked()) return orbelin::Help(kUsage, kHelp);
    Options options;
    if (const std::string problem = ReadOptions(line, options); !problem.empty()) {
        return orbelin::UsageError(kTool, problem, kUsage);
    }

    Decoder decoder;
    orbelin::FileFailure failure;
    if (!decoder.OpenFile(options.Path, kFileWindowSize, failure)) return orbelin::FileError(kTool, failure);
    decoder.FillRegisterTables();
    BufferedRowWriter writer(stdout);

    if (options.HasPageRows) {
        // As the window: the first page at start-up, then key a for each further page.
        DecoderState& state = decoder.State();
        state.VisibleRows = options.PageRows;
        state.PageStart = 0;
        decoder.ListPage(state.PageStart, writer);
        writer.AddPageEnd(state.NextPageStart);
        for (std::uint64_t page = 1; page < options.Pages; ++page) {
            decoder.NextPage(writer);
            writer.AddPageEnd(state.NextPageStart);
        }
    } else {
        decoder.ListAll(options.Start, writer);
    }

    if (!writer.Flush()) return orbelin::WriteError(kTool, writer.Error());
    return orbelin::kExitDone;
}

}  // namespace
}  // namespace dravel

int main(int argc, char** argv) { return dravel::Run(argc, argv); }
