#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orbelin {

// The system's single-byte code page, named by ORBELIN_CODEPAGE ("windows-1253",
// "CP437", "ISO-8859-7", ...). When it is unset or unknown: windows-1252 on
// POSIX, the system's ANSI code page on Windows. The tables come from iconv on
// POSIX and from the Windows API on Windows.
class CodePage {
public:
    static const CodePage& System();

    explicit CodePage(const std::string& name);

    bool Valid() const { return mValid; }
    const std::string& Name() const { return mName; }

    // UTF-8 text of one byte; U+FFFD where the code page leaves it undefined,
    // so a bad byte never drops or shifts the text around it.
    std::string_view Utf8(unsigned char byte) const { return mUtf8[byte]; }
    bool Defined(unsigned char byte) const { return mDefined[byte]; }

    std::string ToUtf8(std::string_view bytes) const;

    // The bytes of UTF-8 text in this code page; false when a character has
    // no byte here (or the text is not UTF-8), and bytes is then unspecified.
    bool FromUtf8(std::string_view text, std::string& bytes) const;

private:
    // The code page used when the environment names none that is known.
    static std::string DefaultName();

    std::string mName;
    bool mValid = false;
    std::array<std::string, 256> mUtf8;
    std::array<bool, 256> mDefined{};
};

}  // namespace orbelin
