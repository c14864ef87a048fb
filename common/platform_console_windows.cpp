/*
 * Builds UTF-8 arguments from the wide command line and puts the C streams in binary mode. It
 * writes text either to a console as UTF-16 or to a file or pipe as raw bytes, choosing per
 * handle.
 */
#include "platform_console.h"

// clang-format off
// shellapi.h needs what windows.h declares.
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>

#include "windows_text.h"

namespace orbelin {

namespace {

bool WriteAll(DWORD which, std::string_view text, std::string& reason) {
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    // A console shows UTF-16; anything else (a file, a pipe) gets the bytes.
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = WideFromUtf8(text);
        DWORD written = 0;
        // An empty conversion writes nothing and counts as success.
        if (!wide.empty() &&
            !::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
            reason = SystemErrorText(::GetLastError());
            return false;
        }
        return true;
    }
    while (!text.empty()) {
        DWORD written = 0;
        // WriteFile takes a DWORD length, so a large text goes out in pieces of at most 1 GiB
        // (2^30 bytes).
        const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size(), DWORD{1} << 30));
        if (!::WriteFile(handle, text.data(), size, &written, nullptr)) {
            reason = SystemErrorText(::GetLastError());
            return false;
        }
        // A short write leaves the rest for the next turn of the loop.
        text.remove_prefix(written);
    }
    return true;
}

}  // namespace

ToolStartup::ToolStartup(int argc, char** argv) {
    int count = 0;
    // Wide arguments keep paths that the narrow argv could not hold.
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide != nullptr) {
        for (int i = 0; i < count; ++i) mArguments.push_back(Utf8FromWide(wide[i]));
        ::LocalFree(wide);
    } else {
        // Without the wide list, the narrow argv is kept as it came.
        mArguments.assign(argv, argv + argc);
    }
    for (std::string& argument : mArguments) mPointers.push_back(argument.data());
    mPointers.push_back(nullptr);
    // What the C library writes (the usage, the messages) goes out as bytes.
    for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

bool WriteStandardOutput(std::string_view text, std::string& reason) {
    // Flushing first keeps what the C library buffered ahead of this text in the output.
    std::fflush(stdout);
    return WriteAll(STD_OUTPUT_HANDLE, text, reason);
}

bool WriteStandardError(std::string_view text, std::string& reason) {
    std::fflush(stderr);
    return WriteAll(STD_ERROR_HANDLE, text, reason);
}

}  // namespace orbelin
