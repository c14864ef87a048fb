/*
 * Converts text between UTF-8 and UTF-16 with the Windows API and turns Win32 error codes into
 * text. Each conversion asks the API once for the output length, then again to fill a string of
 * that size. SystemErrorText gives POSIX-style wording for common codes, otherwise asks
 * FormatMessageW, and falls back to the number.
 */
#include "windows_text.h"

namespace orbelin {

std::wstring WideFromUtf8(std::string_view text) {
    // Empty input returns at once, since the API treats a zero input length as a failure.
    if (text.empty()) return {};
    // Passing the size explicitly means the view needs no terminator and none is counted in the
    // result.
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string SystemErrorText(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH: return "No such file or directory";
        case ERROR_ACCESS_DENIED: return "Permission denied";
        case ERROR_TOO_MANY_OPEN_FILES: return "Too many open files";
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return "Cannot allocate memory";
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_DISK_FULL: return "No space left on device";
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return "Broken pipe";
        case ERROR_FILENAME_EXCED_RANGE: return "File name too long";
        default: break;
    }
    wchar_t* buffer = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // With no system text, error 12345 gives "System error 12345".
    std::string text = length > 0 ? Utf8FromWide({buffer, length}) : "System error " + std::to_string(error);
    if (buffer != nullptr) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace orbelin
