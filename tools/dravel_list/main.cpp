// dravel-list: the listing of Dravel on standard output, for scripts, large
// files and benchmarks. The same decoder and driver as the window; the file
// is read in large windows and rows are streamed through one large buffer,
// so memory stays the same whatever the file's size.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "decoder.h"
#include "exe_header.h"
#include "exe_names.h"
#include "full_set.h"
#include "hex_text.h"
#include "output_buffer.h"
#include "platform_console.h"

namespace dravel {
namespace {

// Lists a file's instructions, or with --names the program's names, as tab-separated lines on
// standard output. Run checks the options with ReadOptions, opens the file through Decoder in
// windows of kFileWindowSize bytes, and then either writes the names or turns the --start choice
// into one offset. Rows then go from the chosen instruction set through RowWriter into a single
// OutputBuffer, which is flushed once at the end. A failed flush gives status 1, usage and file
// errors give the codes orbelin returns, and a start past the data gives kStartPastEnd.
constexpr std::string_view kTool = "dravel-list";
// One window is 1 << 20 = 1048576 bytes.
constexpr std::size_t kFileWindowSize = std::size_t{1} << 20;
// Exit status 3 of the help text, kept apart from the other file errors.
constexpr int kStartPastEnd = 3;

constexpr std::string_view kUsage =
    "usage: dravel-list [--start HEX|entry|code|NAME] FILE | dravel-list --page-rows R [--pages N] FILE | "
    "dravel-list --names FILE";

constexpr std::string_view kHelp =
    "  --start HEX     list from offset HEX instead of 0: up to FFFFFFFF, as hex digits with or\n"
    "                  without 0x, or as 0001:0A2F\n"
    "  --start entry   list from the entry point of a 32-bit PE or ELF program\n"
    "  --start code    list from its code section: the one holding the entry point, else .text,\n"
    "                  else the first executable one\n"
    "  --start NAME    list from the place of a name that --names prints (exactly as printed)\n"
    "  --page-rows R   list the pages the window shows with R rows visible, each followed by\n"
    "                  '=', a tab and the next page's start\n"
    "  --pages N       with --page-rows, list N pages (1 by default)\n"
    "  --names         list the names of a 32-bit PE or ELF program instead, one a line: the offset,\n"
    "                  a tab and the name (exports, DLL!name imports at their import address slots,\n"
    "                  function symbols, name@plt entries)\n"
    "  --full          list in the full instruction set (every instruction of a current\n"
    "                  processor in 32-bit mode) instead of the period set\n"
    "  -h, --help      show this text\n"
    "Each option may be given once, before or after FILE; -- ends the options.\n"
    "exit status:\n"
    "  0  the listing was written\n"
    "  1  the output could not be written\n"
    "  2  a usage error, or a file that cannot be read (missing, not a regular file, or 4 GiB or larger),\n"
    "     or --start entry, code or NAME for a file that has no such place, or --names for a file\n"
    "     that is not a 32-bit PE or ELF program\n"
    "  3  --start HEX is at or past the end of the data (0 is taken for any file, an empty one too)\n";

// Rows as "offset<tab>bytes<tab>mnemonic<tab>operands", straight into the output buffer.
class RowWriter final : public RowSink {
public:
    explicit RowWriter(orbelin::OutputBuffer& out) : mOut(out) {}

    void AddRow(ListedRow row) override {
        const std::string_view bytes = row.Bytes(), mnemonic = row.Mnemonic(), operands = row.Operands();
        // Offset text, three tabs, the three fields and the newline: the four separators count one
        // byte each, so the whole row is reserved before any byte is written.
        const std::size_t length =
            orbelin::kOffsetTextSize + 1 + bytes.size() + 1 + mnemonic.size() + 1 + operands.size() + 1;
        // The row is written in place into the reserved space and committed with the same length,
        // so exactly what was written becomes output.
        char* at = mOut.Reserve(length);
        orbelin::WriteOffsetText(at, row.Offset());
        at += orbelin::kOffsetTextSize;
        *at++ = '\t';
        at = Put(at, bytes);
        *at++ = '\t';
        at = Put(at, mnemonic);
        *at++ = '\t';
        at = Put(at, operands);
        *at = '\n';
        mOut.Commit(length);
    }

    void AddPageEnd(std::uint32_t nextPageStart) {
        // 1 + 1 + 8 + 1 = 11: '=', a tab, eight hex digits from WriteHex32 at at+2 through at+9,
        // and the newline at at[10].
        char* at = mOut.Reserve(11);
        at[0] = '=';
        at[1] = '\t';
        orbelin::WriteHex32(at + 2, nextPageStart);
        at[10] = '\n';
        mOut.Commit(11);
    }

private:
    // Returns the end of the copied text so the tab writes in AddRow can follow it.
    static char* Put(char* at, std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }

    orbelin::OutputBuffer& mOut;
};

// A whole decimal number that fits value.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    // An empty text or a leading '+' is refused here. For a value such as "12x", from_chars stops
    // early, so the end check fails, and a value too large for Number makes error non-zero.
    if (text.empty() || text[0] == '+') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Where --start lists from: an offset, or a place the program's headers name.
enum class StartPlace { Offset, Entry, Code, Name };

struct Options {
    StartPlace Place = StartPlace::Offset;
    std::uint32_t Start = 0;
    std::string StartName;
    bool Names = false;
    // Present only when --page-rows was given. It holds what fits an int16_t, from -32768 to
    // 32767.
    std::optional<std::int16_t> PageRows;
    // Stays 1 unless --pages gives a number of at least 1.
    std::uint64_t Pages = 1;
    bool Full = false;
    std::string Path;
};

// Returns an empty text on success, else what is wrong.
std::string ReadOptions(const orbelin::CommandLine& line, Options& options) {
    const std::vector<std::string>& files = line.Operands();
    // Exactly one operand is the FILE, and none or several are usage errors.
    if (files.size() != 1) return files.empty() ? "no FILE" : "more than one FILE";
    options.Path = files[0];
    options.Full = line.Has("--full");
    if (const std::optional<std::string> start = line.Value("--start")) {
        if (*start == "entry") {
            options.Place = StartPlace::Entry;
        } else if (*start == "code") {
            options.Place = StartPlace::Code;
        } else if (const std::optional<std::uint32_t> offset = orbelin::ParseOffsetText(*start)) {
            options.Start = *offset;
        } else if (!start->empty() && ((*start)[0] < '0' || (*start)[0] > '9')) {
            // Names never begin with a digit, so "12G" stays a mistyped offset.
            options.Place = StartPlace::Name;
            options.StartName = *start;
        } else {
            return "bad --start value '" + *start + "'";
        }
    }
    if (const std::optional<std::string> rows = line.Value("--page-rows")) {
        // emplace makes the optional present before parsing, and a failed parse returns an error
        // at once.
        if (!ParseNumber(*rows, options.PageRows.emplace())) return "bad --page-rows value '" + *rows + "'";
    }
    if (const std::optional<std::string> pages = line.Value("--pages")) {
        // A value of 0 is refused, as is one that does not parse.
        if (!ParseNumber(*pages, options.Pages) || options.Pages < 1) return "bad --pages value '" + *pages + "'";
    }
    // Option conflicts are checked after each value is parsed, so a bad value is reported before a
    // conflict.
    if (line.Has("--start") && line.Has("--page-rows")) return "--start does not go with --page-rows";
    if (line.Has("--pages") && !line.Has("--page-rows")) return "--pages needs --page-rows";
    options.Names = line.Has("--names");
    if (options.Names && (line.Has("--start") || line.Has("--page-rows"))) {
        return std::string(line.Has("--start") ? "--start" : "--page-rows") + " does not go with --names";
    }
    return {};
}

// "offset<tab>name" a line.
int WriteNames(const std::vector<ExeName>& names) {
    orbelin::OutputBuffer out;
    for (const ExeName& name : names) {
        const std::size_t length = orbelin::kOffsetTextSize + 1 + name.Text.size() + 1;
        char* at = out.Reserve(length);
        orbelin::WriteOffsetText(at, name.Offset);
        at[orbelin::kOffsetTextSize] = '\t';
        std::memcpy(at + orbelin::kOffsetTextSize + 1, name.Text.data(), name.Text.size());
        at[length - 1] = '\n';
        out.Commit(length);
    }
    if (!out.Flush()) return orbelin::WriteError(kTool, out.Error());
    return orbelin::kExitDone;
}

int Run(int argc, char** argv) {
    // --start, --page-rows and --pages are read below with Value, and --names and --full with Has.
    orbelin::CommandLine line({"--start", "--page-rows", "--pages"}, {"--names", "--full"});
    if (!line.Read(argc, argv)) return orbelin::UsageError(kTool, line.Problem(), kUsage);
    if (line.HelpAsked()) return orbelin::Help(kUsage, kHelp);
    Options options;
    if (const std::string problem = ReadOptions(line, options); !problem.empty()) {
        return orbelin::UsageError(kTool, problem, kUsage);
    }

    Decoder decoder;
    orbelin::FileFailure failure;
    if (!decoder.OpenFile(options.Path, kFileWindowSize, failure)) return orbelin::FileError(kTool, failure);
    // Done before either the names or the rows are produced.
    decoder.FillRegisterTables();
    if (options.Names) {
        // A file whose header has no 32-bit PE or ELF kind is a file error, status 2 in the help
        // text.
        if (ReadExeHeader(decoder.State().FileData).Kind == ExeKind::None) {
            return orbelin::FileError(kTool, {options.Path, "not a 32-bit PE or ELF program"});
        }
        return WriteNames(ReadExeNames(decoder.State().FileData));
    }
    // Read only when a start or a row asks for them.
    const ExeNames names(decoder.State().FileData);
    if (options.Place == StartPlace::Name) {
        const ExeName* name = names.Find(options.StartName);
        if (name == nullptr) return orbelin::FileError(kTool, {options.Path, "no name '" + options.StartName + "'"});
        options.Start = name->Offset;
    } else if (options.Place != StartPlace::Offset) {
        const ExeHeader& header = names.Header();
        const bool entry = options.Place == StartPlace::Entry;
        // Either place may be missing, and the message below tells which cause applies.
        const std::optional<std::uint32_t> place = entry ? header.EntryPoint : header.CodeSection;
        if (!place) {
            return orbelin::FileError(kTool,
                                      {options.Path, header.Kind == ExeKind::None ? "not a 32-bit PE or ELF program"
                                                     : entry                      ? "no entry point inside the file"
                                                                                  : "no code section inside the file"});
        }
        options.Start = *place;
    } else if (options.Start != 0 && options.Start >= decoder.State().FileLength) {
        // As the go-to dialog refuses it: no row would follow, which would look like a complete listing.
        const std::uint32_t length = decoder.State().FileLength;
        // The status FileError returns is dropped so that kStartPastEnd, 3, is returned instead.
        orbelin::FileError(
            kTool, {options.Path, "--start " + orbelin::OffsetText(options.Start) + " is past the end of the data: " +
                                      (length == 0 ? std::string("the file is empty")
                                                   : "the last byte is at " + orbelin::OffsetText(length - 1))});
        return kStartPastEnd;
    }
    orbelin::OutputBuffer out;
    RowWriter writer(out);
    FullSet full(decoder);
    full.UseNames(&names);
    // With --full the rows come from FullSet, which wraps the same decoder and uses the names.
    // Otherwise they come from the decoder's own set.
    InstructionSet& set = options.Full ? static_cast<InstructionSet&>(full) : decoder;

    if (options.PageRows) {
        // As the window: the first page at start-up, then key a for each further page.
        DecoderState& state = decoder.State();
        // Must be set before FirstPage, which lays out the first page with this many rows.
        state.VisibleRows = *options.PageRows;
        set.FirstPage(writer);
        writer.AddPageEnd(state.NextPageStart);
        // The first page is already written, so --pages 3 gives FirstPage plus two NextPage calls
        // and three '=' lines.
        for (std::uint64_t page = 1; page < options.Pages; ++page) {
            set.NextPage(writer);
            writer.AddPageEnd(state.NextPageStart);
        }
    } else {
        // Lists from the start offset resolved above.
        set.ListAll(options.Start, writer);
    }

    // The only flush of the rows, and a write failure gives status 1.
    if (!out.Flush()) return orbelin::WriteError(kTool, out.Error());
    return orbelin::kExitDone;
}

}  // namespace
}  // namespace dravel

int main(int argc, char** argv) {
    orbelin::ToolStartup startup(argc, argv);
    // Run takes its arguments from startup instead of the raw argc and argv.
    return dravel::Run(startup.Count(), startup.Arguments());
}
