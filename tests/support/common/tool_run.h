#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace orbelin::test {

struct ToolRun {
    std::string Out, Err;
    int Status = -1;  // the exit status, -1 when the tool did not exit
};

// Runs a shell command line; its standard error goes through errorPath.
inline ToolRun RunTool(const std::string& command, const std::string& errorPath) {
    ToolRun run;
    std::FILE* pipe = ::popen((command + " 2>" + errorPath).c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.Out.append(chunk, got);
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(errorPath);
    run.Err.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace orbelin::test
