#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_failure.h"

namespace orbelin {

// The exit statuses every command-line tool gives; a tool numbers its own
// from 3 on.
inline constexpr int kExitDone = 0;
inline constexpr int kExitWriteFailed = 1;
inline constexpr int kExitUsageOrFile = 2;

// A tool's command line: options stand anywhere among the operands, each at
// most once; "--" ends them; -h or --help asks for the usage. An option that
// takes a value takes the next argument, whatever it holds.
class CommandLine {
public:
    CommandLine(std::initializer_list<std::string_view> valueOptions, std::initializer_list<std::string_view> flags);

    // Reads argv[1..argc-1] up to the first usage error or -h/--help; false
    // on a usage error, which Problem() then says.
    bool Read(int argc, const char* const* argv);

    bool HelpAsked() const { return mHelpAsked; }
    const std::string& Problem() const { return mProblem; }
    bool Has(std::string_view option) const;
    // Empty when the option was not given.
    std::optional<std::string> Value(std::string_view option) const;
    const std::vector<std::string>& Operands() const { return mOperands; }

private:
    struct Given {
        std::string Option;
        std::string Value;
    };

    bool Fail(std::string problem);

    std::vector<std::string_view> mValueOptions;
    std::vector<std::string_view> mFlags;
    std::vector<Given> mGiven;
    std::vector<std::string> mOperands;
    std::string mProblem;
    bool mHelpAsked = false;
};

// How a tool ends; each writes its message and returns the exit status.

// "<tool>: <problem>" and the usage on standard error.
int UsageError(std::string_view tool, std::string_view problem, std::string_view usage);
// "<tool>: <path>: <reason>" on standard error.
int FileError(std::string_view tool, const FileFailure& failure);
// "<tool>: cannot write the output: <the system's reason>" on standard error.
int WriteError(std::string_view tool, std::string_view reason);
// The usage, then what follows it, on standard output.
int Help(std::string_view usage, std::string_view details);

}  // namespace orbelin
