#include <windows.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "code_page.h"
#include "windows_text.h"

namespace orbelin {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr unsigned kFallback = 1252;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

unsigned Digits(std::string_view text) {
    unsigned number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// The Windows number of a code page named as iconv names it; 0 when unknown.
unsigned CodePageNumber(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "macintosh" || lower == "mac") return 10000;
    for (const std::string_view prefix : {"windows-", "cp", "ibm"}) {
        if (StartsWith(lower, prefix)) return Digits(std::string_view(lower).substr(prefix.size()));
    }
    if (StartsWith(lower, "iso-8859-")) {
        const unsigned part = Digits(std::string_view(lower).substr(9));
        return part >= 1 && part <= 16 ? 28590 + part : 0;
    }
    return Digits(lower);
}

bool IsIsoPage(unsigned number) { return number >= 28591 && number <= 28606; }

}  // namespace

std::string CodePage::DefaultName() {
    // The host writes its files in the ANSI code page; one of several bytes a
    // character cannot be read a byte at a time.
    const unsigned ansi = ::GetACP();
    CPINFO info{};
    const bool singleByte = ::GetCPInfo(ansi, &info) && info.MaxCharSize == 1;
    return "windows-" + std::to_string(singleByte ? ansi : kFallback);
}

CodePage::CodePage(const std::string& name) : mName(name) {
    for (auto& text : mUtf8) text = kReplacement;
    const unsigned number = CodePageNumber(name);
    CPINFO info{};
    if (number == 0 || !::IsValidCodePage(number) || !::GetCPInfo(number, &info) || info.MaxCharSize != 1) return;
    mValid = true;
    for (int b = 0; b < 256; ++b) {
        const char in = static_cast<char>(b);
        wchar_t out[2];
        const int n = ::MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, &in, 1, out, 2);
        if (n != 1) continue;
        // Windows passes the holes of its own code pages through as C1
        // controls; iconv, and the code page itself, leave them undefined.
        if (out[0] >= 0x80 && out[0] <= 0x9F && !IsIsoPage(number)) continue;
        mUtf8[b] = Utf8FromWide({out, 1});
        mDefined[b] = true;
    }
}

}  // namespace orbelin
