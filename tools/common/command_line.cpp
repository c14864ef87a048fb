/*
 * Checks a tool's arguments against two fixed lists, options that take a value and flags, keeping
 * each option given with its value and every other argument as an operand. Read must run before
 * Has, Value or Operands report anything. The free functions write a tool's closing message and
 * return its exit status. Only Help lets a failed write change the status; the error messages
 * ignore it.
 */
#include "command_line.h"

#include <algorithm>

#include "platform_console.h"

namespace orbelin {

namespace {

bool Contains(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Messages about the command line or a file: a failure to write them
// changes nothing.
void PrintError(std::string_view text) {
    std::string reason;
    WriteStandardError(text, reason);
}

}  // namespace

CommandLine::CommandLine(std::initializer_list<std::string_view> valueOptions,
                         std::initializer_list<std::string_view> flags)
    : mValueOptions(valueOptions), mFlags(flags) {}

bool CommandLine::Fail(std::string problem) {
    mProblem = std::move(problem);
    return false;
}

bool CommandLine::Read(int argc, const char* const* argv) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" is a file name like any other.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            mOperands.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            mHelpAsked = true;
            // Returns at once, so arguments after -h are never read and a later unknown option is
            // no usage error.
            return true;
        }
        const bool takesValue = Contains(mValueOptions, arg);
        if (!takesValue && !Contains(mFlags, arg)) return Fail("unknown option '" + std::string(arg) + "'");
        // Has looks through mGiven, so "--smart --smart" fails here even though a flag carries no
        // value.
        if (Has(arg)) return Fail(std::string(arg) + " is given twice");
        if (takesValue && i + 1 >= argc) return Fail(std::string(arg) + " needs a value");
        // ++i takes the next argument as the value whatever it holds, so "--from --to" gives
        // --from the value "--to" and skips it as an option.
        mGiven.push_back({std::string(arg), takesValue ? argv[++i] : ""});
    }
    return true;
}

bool CommandLine::Has(std::string_view option) const {
    return std::any_of(mGiven.begin(), mGiven.end(), [&](const Given& given) { return given.Option == option; });
}

std::optional<std::string> CommandLine::Value(std::string_view option) const {
    for (const Given& given : mGiven) {
        // The first match is the only one, since Read lets each option in once.
        if (given.Option == option) return given.Value;
    }
    return std::nullopt;
}

int UsageError(std::string_view tool, std::string_view problem, std::string_view usage) {
    PrintError(std::string(tool) + ": " + std::string(problem) + "\n" + std::string(usage) + "\n");
    return kExitUsageOrFile;
}

int FileError(std::string_view tool, const FileFailure& failure) {
    PrintError(std::string(tool) + ": " + failure.Path + ": " + failure.Reason + "\n");
    return kExitUsageOrFile;
}

int WriteError(std::string_view tool, std::string_view reason) {
    PrintError(std::string(tool) + ": cannot write the output: " + std::string(reason) + "\n");
    return kExitWriteFailed;
}

int Help(std::string_view usage, std::string_view details) {
    std::string reason;
    // A failed write of the help text turns the exit status from kExitDone into kExitWriteFailed.
    return WriteStandardOutput(std::string(usage) + "\n" + std::string(details), reason) ? kExitDone : kExitWriteFailed;
}

}  // namespace orbelin
