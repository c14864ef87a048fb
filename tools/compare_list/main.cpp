// compare-list [--from HEX] [--to HEX] [--smart] [--reverse] BASE OTHER
// Prints the lines the results list would hold, one per line, in UTF-8.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "code_page.h"
#include "command_line.h"
#include "compare_run.h"
#include "file_stream.h"
#include "hex_text.h"
#include "output_buffer.h"
#include "platform_console.h"
#include "result_line.h"

namespace compare {
namespace {

constexpr std::string_view kTool = "compare-list";
constexpr int kRangeError = 3;
constexpr int kLeftOutPastLimit = 4;

constexpr std::string_view kUsage = "usage: compare-list [--from HEX] [--to HEX] [--smart] [--reverse] BASE OTHER";

constexpr std::string_view kHelp =
    "  --from HEX   first offset compared (0 by default)\n"
    "  --to HEX     offset just past the last byte compared (the base file's length by default)\n"
    "               HEX: up to FFFFFFFF, as hex digits with or without 0x, or as 0001:0A2F\n"
    "  --smart      let OTHER run ahead where bytes were inserted into it\n"
    "  --reverse    list the bytes that are equal instead of those that differ\n"
    "  -h, --help   show this text\n"
    "Each option may be given once, before or after the files; -- ends the options.\n"
    "exit status:\n"
    "  0  the lines were listed\n"
    "  1  the output could not be written\n"
    "  2  a usage error, or a file that cannot be read (missing, or not a regular file)\n"
    "  3  the offset range is not valid for the files\n"
    "  4  the lines were listed, but both files go on past offset FFFF:FFFE and a range cannot end\n"
    "     beyond FFFFFFFF: the bytes from offset FFFF:FFFF on were not compared (said on stderr)\n";

// Result lines as the window shows them, straight into the output buffer;
// the comparison stops at the first write that fails.
class LineWriter final : public ResultSink {
public:
    LineWriter(const LineFormatter& formatter, orbelin::OutputBuffer& out) : mFormatter(formatter), mOut(out) {}

    bool AddLine(std::uint32_t offset, std::uint8_t byte) override {
        mOut.Commit(mFormatter.Write(mOut.Reserve(LineFormatter::kMaxLineSize), offset, byte));
        return !mOut.Failed();
    }

private:
    const LineFormatter& mFormatter;
    orbelin::OutputBuffer& mOut;
};

struct Arguments {
    std::optional<std::uint32_t> From;
    std::optional<std::uint32_t> To;
    bool Smart = false;
    bool Reverse = false;
    std::vector<std::string> Paths;
};

// An offset as the window's range fields hold it: eight hex digits, which
// their lenient reading takes back whole.
std::string FieldText(std::uint32_t offset) {
    std::string text(8, '0');
    orbelin::WriteHex32(text.data(), offset);
    return text;
}

// The same defaults choosing the base file fills in: the whole base file.
// Its length is needed only for the default end; false when it cannot be
// measured.
bool BuildRequest(const Arguments& args, CompareRequest& request, orbelin::FileFailure& failure) {
    std::uint64_t baseLength = 0;
    if (!args.To && !MeasureFile(args.Paths[0], baseLength, failure)) return false;
    request = DefaultRequest(args.Paths[0], args.Paths[1], baseLength);
    if (args.From) request.FromText = FieldText(*args.From);
    if (args.To) request.ToText = FieldText(*args.To);
    request.Smart = args.Smart;
    request.Reverse = args.Reverse;
    return true;
}

// Runs the comparison and writes its lines; returns the exit status.
int ListLines(const CompareRequest& request) {
    // The window's code page, so the lines are the ones the window holds.
    const LineFormatter formatter(orbelin::CodePage::System());
    orbelin::OutputBuffer out;
    LineWriter writer(formatter, out);
    CompareRun run;
    switch (CompareFiles(request, writer, run)) {
        case RunStatus::RangeError:
            std::fprintf(stderr, "compare-list: the offset range %s to %s is not valid for these files\n",
                         request.FromText.c_str(), request.ToText.c_str());
            return kRangeError;
        case RunStatus::FileError: out.Flush(); return orbelin::FileError(kTool, run.Failure());
        case RunStatus::Running:
        case RunStatus::Finished: break;
    }
    for (const std::string& line : ClosingLines(run)) {
        out.Append(line);
        out.Append("\n");
    }
    if (!out.Flush()) return orbelin::WriteError(kTool, out.Error());
    // The lines alone would look like a complete answer.
    if (run.LeftOutPastLimit()) {
        std::fprintf(stderr, "compare-list: %s\n", PastLimitNotice(run).c_str());
        return kLeftOutPastLimit;
    }
    return orbelin::kExitDone;
}

// Returns an empty text on success, else what is wrong.
std::string ReadArguments(const orbelin::CommandLine& line, Arguments& args) {
    if (line.Operands().size() != 2) return "two files are needed";
    for (const auto& [option, offset] : {std::pair{"--from", &args.From}, std::pair{"--to", &args.To}}) {
        if (const std::optional<std::string> text = line.Value(option)) {
            *offset = orbelin::ParseOffsetText(*text);
            if (!*offset) return std::string("bad ") + option + " value '" + *text + "'";
        }
    }
    args.Smart = line.Has("--smart");
    args.Reverse = line.Has("--reverse");
    args.Paths = line.Operands();
    return {};
}

int Run(int argc, char** argv) {
    orbelin::CommandLine line({"--from", "--to"}, {"--smart", "--reverse"});
    if (!line.Read(argc, argv)) return orbelin::UsageError(kTool, line.Problem(), kUsage);
    if (line.HelpAsked()) return orbelin::Help(kUsage, kHelp);
    Arguments args;
    if (const std::string problem = ReadArguments(line, args); !problem.empty()) {
        return orbelin::UsageError(kTool, problem, kUsage);
    }
    CompareRequest request;
    orbelin::FileFailure failure;
    if (!BuildRequest(args, request, failure)) return orbelin::FileError(kTool, failure);
    return ListLines(request);
}

}  // namespace
}  // namespace compare

int main(int argc, char** argv) {
    orbelin::ToolStartup startup(argc, argv);
    return compare::Run(startup.Count(), startup.Arguments());
}
