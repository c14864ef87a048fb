// compare-list [--from HEX] [--to HEX] [--smart] [--reverse] BASE OTHER
// Prints the lines the results list would hold, one per line, in UTF-8.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"
#include "compare_run.h"
#include "file_stream.h"
#include "result_line.h"

namespace compare {
namespace {

constexpr int kUsageOrFileError = 2;
constexpr int kRangeError = 3;
constexpr int kWriteError = 1;
constexpr int kLeftOutPastLimit = 4;

constexpr const char* kUsage = "usage: compare-list [--from HEX] [--to HEX] [--smart] [--reverse] BASE OTHER\n";

constexpr const char* kExitStatuses =
    "exit status:\n"
    "  0  the lines were listed\n"
    "  1  the output could not be written\n"
    "  2  a usage error, or a file that cannot be read (missing, or not a regular file)\n"
    "  3  the offset range is not valid for the files\n"
    "  4  the lines were listed, but both files go on past offset FFFF:FFFE and a range cannot end\n"
    "     beyond FFFFFFFF: the bytes from offset FFFF:FFFF on were not compared (said on stderr)\n";

class StdoutWriter final : public ResultSink {
public:
    explicit StdoutWriter(const LineFormatter& formatter) : mFormatter(formatter), mBuffer(kSize) {}

    bool AddLine(std::uint32_t offset, std::uint8_t byte) override {
        if (mUsed + LineFormatter::kMaxLineSize > kSize && !Flush()) return false;
        mUsed += mFormatter.Write(mBuffer.data() + mUsed, offset, byte);
        return true;
    }

    bool AddText(std::string_view text) {
        if (mUsed + text.size() + 1 > kSize && !Flush()) return false;
        if (text.size() + 1 > kSize) return WriteAll(text.data(), text.size()) && WriteAll("\n", 1);
        std::memcpy(mBuffer.data() + mUsed, text.data(), text.size());
        mUsed += text.size();
        mBuffer[mUsed++] = '\n';
        return true;
    }

    bool Flush() {
        const bool ok = WriteAll(mBuffer.data(), mUsed);
        mUsed = 0;
        return ok;
    }

    bool Failed() const { return mFailed; }

private:
    static constexpr std::size_t kSize = std::size_t{1} << 20;

    bool WriteAll(const char* data, std::size_t size) {
        while (size > 0 && !mFailed) {
            const ssize_t n = ::write(STDOUT_FILENO, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                std::fprintf(stderr, "compare-list: cannot write the output: %s\n", std::strerror(errno));
                mFailed = true;
                break;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return !mFailed;
    }

    const LineFormatter& mFormatter;
    std::vector<char> mBuffer;
    std::size_t mUsed = 0;
    bool mFailed = false;
};

int UsageError(const char* message) {
    std::fprintf(stderr, "compare-list: %s\n%s", message, kUsage);
    return kUsageOrFileError;
}

struct Arguments {
    std::optional<std::string> From;
    std::optional<std::string> To;
    bool Smart = false;
    bool Reverse = false;
    std::vector<std::string> Paths;
};

// An exit status when the program ends here: help shown, or a usage error.
std::optional<int> ReadArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--from" || arg == "--to") {
            if (i + 1 >= argc) return UsageError("an option needs a value");
            (arg == "--from" ? args.From : args.To) = argv[++i];
        } else if (arg == "--smart") {
            args.Smart = true;
        } else if (arg == "--reverse") {
            args.Reverse = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kExitStatuses, stdout);
            return 0;
        } else if (arg == "--") {
            for (++i; i < argc; ++i) args.Paths.emplace_back(argv[i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option");
        } else {
            args.Paths.emplace_back(arg);
        }
    }
    if (args.Paths.size() != 2) return UsageError("two files are needed");
    return std::nullopt;
}

// The same defaults choosing the base file fills in: the whole base file.
// Its length is needed only for the default end; false when it cannot be
// measured, said on stderr.
bool BuildRequest(const Arguments& args, CompareRequest& request) {
    std::uint64_t baseLength = 0;
    if (!args.To) {
        orbelin::FileFailure failure;
        if (!MeasureFile(args.Paths[0], baseLength, failure)) {
            std::fprintf(stderr, "compare-list: %s: %s\n", failure.Path.c_str(), failure.Reason.c_str());
            return false;
        }
    }
    request = DefaultRequest(args.Paths[0], args.Paths[1], baseLength);
    if (args.From) request.FromText = *args.From;
    if (args.To) request.ToText = *args.To;
    request.Smart = args.Smart;
    request.Reverse = args.Reverse;
    return true;
}

// Runs the comparison and writes its lines; returns the exit status.
int ListLines(const CompareRequest& request) {
    // The window's code page, so the lines are the ones the window holds.
    const LineFormatter formatter(orbelin::CodePage::System());
    StdoutWriter writer(formatter);
    CompareRun run;
    switch (CompareFiles(request, writer, run)) {
        case RunStatus::RangeError:
            std::fprintf(stderr, "compare-list: the offset range %s to %s is not valid for these files\n",
                         request.FromText.c_str(), request.ToText.c_str());
            return kRangeError;
        case RunStatus::FileError:
            writer.Flush();
            std::fprintf(stderr, "compare-list: %s: %s\n", run.Failure().Path.c_str(), run.Failure().Reason.c_str());
            return kUsageOrFileError;
        case RunStatus::Running:
        case RunStatus::Finished: break;
    }
    if (run.Truncated() || writer.Failed()) return kWriteError;
    for (const std::string& line : ClosingLines(run)) writer.AddText(line);
    if (!writer.Flush()) return kWriteError;
    // The lines alone would look like a complete answer.
    if (run.LeftOutPastLimit()) {
        std::fprintf(stderr, "compare-list: %s\n", PastLimitNotice(run).c_str());
        return kLeftOutPastLimit;
    }
    return 0;
}

int Run(int argc, char** argv) {
    Arguments args;
    if (const std::optional<int> status = ReadArguments(argc, argv, args)) return *status;
    CompareRequest request;
    if (!BuildRequest(args, request)) return kUsageOrFileError;
    return ListLines(request);
}

}  // namespace
}  // namespace compare

int main(int argc, char** argv) { return compare::Run(argc, argv); }
