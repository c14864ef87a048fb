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
#include <string>
#include <string_view>

#include "decoder.h"
#include "hex_text.h"

namespace dravel {
namespace {

constexpr int kUsageStatus = 2;
constexpr int kWriteFailedStatus = 1;
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
constexpr std::size_t kFileWindowSize = std::size_t{1} << 20;

constexpr const char* kUsage = "usage: dravel-list [--start HEX] FILE | dravel-list --page-rows R [--pages N] FILE";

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
        if (mUsed > 0 && std::fwrite(mBuffer.get(), 1, mUsed, mOut) != mUsed) mFailed = true;
        mUsed = 0;
        return !mFailed && std::fflush(mOut) == 0;
    }

private:
    static char* Put(char* at, std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }

    // Room for length bytes; a row longer than the whole buffer gets a buffer of its own.
    char* Reserve(std::size_t length) {
        if (mUsed + length <= mCapacity) return mBuffer.get() + mUsed;
        if (mUsed > 0 && std::fwrite(mBuffer.get(), 1, mUsed, mOut) != mUsed) mFailed = true;
        mUsed = 0;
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
    bool mFailed = false;
};

int UsageError(std::string_view problem) {
    std::fprintf(stderr, "dravel-list: %.*s; %s\n", static_cast<int>(problem.size()), problem.data(), kUsage);
    return kUsageStatus;
}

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
std::string ParseOptions(int argc, char** argv, Options& options) {
    bool hasPath = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--start" || arg == "--page-rows" || arg == "--pages";
        if (takesValue) {
            if (i + 1 >= argc) return std::string(arg) + " needs a value";
            const std::string_view value = argv[++i];
            bool good = false;
            if (arg == "--start") {
                good = !options.HasStart && ParseNumber(value, 16, options.Start);
                options.HasStart = true;
            } else if (arg == "--page-rows") {
                good = !options.HasPageRows && ParseNumber(value, 10, options.PageRows);
                options.HasPageRows = true;
            } else {
                good = !options.HasPages && ParseNumber(value, 10, options.Pages) && options.Pages >= 1;
                options.HasPages = true;
            }
            if (!good) return "bad or repeated " + std::string(arg) + " value '" + std::string(value) + "'";
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option '" + std::string(arg) + "'";
        } else if (hasPath) {
            return "more than one FILE";
        } else {
            options.Path = arg;
            hasPath = true;
        }
    }
    if (!hasPath) return "no FILE";
    if (options.HasStart && options.HasPageRows) return "--start does not go with --page-rows";
    if (options.HasPages && !options.HasPageRows) return "--pages needs --page-rows";
    return {};
}

int Run(int argc, char** argv) {
    Options options;
    if (const std::string problem = ParseOptions(argc, argv, options); !problem.empty()) return UsageError(problem);

    Decoder decoder;
    orbelin::FileFailure failure;
    if (!decoder.OpenFile(options.Path, kFileWindowSize, failure)) {
        std::fprintf(stderr, "dravel-list: cannot read %s: %s\n", failure.Path.c_str(), failure.Reason.c_str());
        return kUsageStatus;
    }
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

    if (!writer.Flush()) {
        std::fprintf(stderr, "dravel-list: cannot write the listing: %s\n", std::strerror(errno));
        return kWriteFailedStatus;
    }
    return 0;
}

}  // namespace
}  // namespace dravel

int main(int argc, char** argv) { return dravel::Run(argc, argv); }
