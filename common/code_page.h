#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orbelin {

// The system's single-byte code page, named by ORBELIN_CODEPAGE (an iconv
// name); windows-1252 when unset or unknown to iconv.
class CodePage {
public:
    static const CodePage& System();

    explicit CodePage(const std::string& iconvName);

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
    std::string mName;
    bool mValid = false;
    std::array<std::string, 256> mUtf8;
    std::array<bool, 256> mDefined{};
};

}  // namespace orbelin
