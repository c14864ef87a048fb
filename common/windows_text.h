#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace orbelin {

// Text between the programs' UTF-8 and the UTF-16 of the Windows API.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The reason for a system error, worded as on POSIX where there is a
// counterpart ("No such file or directory"), so a message reads the same
// on both; else the system's own text.
std::string SystemErrorText(DWORD error);

}  // namespace orbelin
