/*
 * Runs a tool, collects its standard output through a pipe and its standard error through the file
 * at errorPath, and returns both with the exit status. ScopedToolVariables changes this process's
 * own environment before the start, so the tool inherits it, and puts back the earlier values when
 * RunTool returns. On POSIX the command line runs through the shell by popen, with "2>" appended
 * to it. On Windows CreateProcessW starts it with inheritable handles. Err is read back from the
 * file only after the tool has ended.
 */
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orbelin::test {

struct ToolRun {
    std::string Out, Err;
    int Status = -1;  // the exit status, -1 when the tool did not exit
};

// A variable of the environment the tool starts with: set to Value, or unset
// when it has none.
struct ToolVariable {
    std::string Name;
    std::optional<std::string> Value;
};

// Sets the variables for the tools started while it lives, then puts back
// what was there.
class ScopedToolVariables {
public:
    explicit ScopedToolVariables(const std::vector<ToolVariable>& variables) {
        for (const ToolVariable& variable : variables) {
            const char* old = std::getenv(variable.Name.c_str());
            // The old value is saved before Set changes it, so the destructor can leave a variable
            // that was unset as unset rather than empty.
            mSaved.push_back({variable.Name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
            Set(variable);
        }
    }
    ~ScopedToolVariables() {
        for (const ToolVariable& variable : mSaved) Set(variable);
    }
    ScopedToolVariables(const ScopedToolVariables&) = delete;
    ScopedToolVariables& operator=(const ScopedToolVariables&) = delete;

private:
    static void Set(const ToolVariable& variable) {
#ifdef _WIN32
        // An empty value unsets the variable.
        ::_putenv_s(variable.Name.c_str(), variable.Value ? variable.Value->c_str() : "");
#else
        if (variable.Value) {
            ::setenv(variable.Name.c_str(), variable.Value->c_str(), 1);
        } else {
            ::unsetenv(variable.Name.c_str());
        }
#endif
    }

    std::vector<ToolVariable> mSaved;
};

#ifdef _WIN32
// Runs a program and its arguments, written as on a Windows command line (no
// redirections); its standard error goes through errorPath.
inline ToolRun RunTool(const std::string& command, const std::string& errorPath,
                       const std::vector<ToolVariable>& variables = {}) {
    ToolRun run;
    const ScopedToolVariables scoped(variables);
    const auto wide = [](const std::string& text) {
        std::wstring out(text.size() + 1, L'\0');
        const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()));
        // n counts the ending null, so n - 1 drops it: "ab" gives n = 3 and a size of 2. A failed
        // conversion gives n = 0 and an empty string.
        out.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
        return out;
    };
    // Inheritable, so the pipe's write end and the error file pass into the tool. The read end is
    // then marked not inheritable so the tool does not hold it.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    const HANDLE errors = ::CreateFileW(wide(errorPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    std::wstring line = wide(command);
    const bool started =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    ::CloseHandle(writeEnd);
    if (errors != INVALID_HANDLE_VALUE) ::CloseHandle(errors);
    // The parent has already closed its copy of the write end. ReadFile therefore fails or reads
    // zero bytes once the tool's end closes, instead of waiting forever. The process is awaited
    // only after all output is drained.
    if (started) {
        char chunk[4096];
        DWORD got = 0;
        while (::ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) run.Out.append(chunk, got);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        // Status stays -1 when the start or the exit code query fails.
        if (::GetExitCodeProcess(process.hProcess, &status)) run.Status = static_cast<int>(status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(readEnd);
    std::ifstream errorText(errorPath, std::ios::binary);
    run.Err.assign(std::istreambuf_iterator<char>(errorText), std::istreambuf_iterator<char>());
    return run;
}
#else
// Runs a shell command line; its standard error goes through errorPath.
inline ToolRun RunTool(const std::string& command, const std::string& errorPath,
                       const std::vector<ToolVariable>& variables = {}) {
    ToolRun run;
    const ScopedToolVariables scoped(variables);
    // The shell sends standard error to the file, so only standard output comes back through the
    // pipe.
    std::FILE* pipe = ::popen((command + " 2>" + errorPath).c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.Out.append(chunk, got);
    const int status = ::pclose(pipe);
    // A tool ended by a signal did not exit, so it gives -1.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(errorPath);
    run.Err.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    return run;
}
#endif

}  // namespace orbelin::test
