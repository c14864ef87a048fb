#pragma once

// The bytes of a page as tokens: braces, control words with their numbers,
// control symbols, escaped bytes, runs of plain text and \bin data.

#include <cstddef>
#include <string_view>

#include "rtf_reader.h"

namespace faq {

enum class RtfTokenKind {
    End,          // no bytes left
    GroupOpen,    // {
    GroupClose,   // }
    ControlWord,  // \word or \word-12
    Symbol,       // a backslash and one character that is not a letter, \' \\ \{ or \}
    Byte,         // \'hh, \\, \{, \} or a control byte outside a run of text
    Text,         // a run of plain text bytes; line breaks end it and are dropped
    Binary,       // the data of \binN
};

struct RtfToken {
    RtfTokenKind Kind = RtfTokenKind::End;
    std::string_view Text;   // ControlWord: its letters; Text and Binary: the bytes
    bool HasParam = false;   // ControlWord: a number follows it
    int Param = 0;           // ControlWord: the number, clamped to int
    unsigned char Byte = 0;  // Byte: its value; Symbol: the character after the backslash
    bool Escaped = false;    // Byte: written as \'hh
};

class RtfTokenizer {
public:
    explicit RtfTokenizer(std::string_view bytes) : mIn(bytes) {}

    // The next token; an error when the bytes end inside one, or a word or
    // escape is malformed.
    RtfError Next(RtfToken& token);

    // Drops the count characters that follow a \u, the fallback for readers
    // that do not know it: a text byte, an escape, a control word or symbol and
    // \bin data count one each; a brace ends the fallback.
    void SkipFallback(int count) { mFallbackLeft = count; }

    // Passes over the rest of a group whose content is not read, up to the
    // '}' that closes it, which comes next. Its escapes, words and \bin data
    // are checked as Next checks them, and its groups may go room deep; the
    // plain bytes between them are passed over in bulk, as a picture's older
    // copy is hundreds of megabytes of digits.
    RtfError SkipGroup(std::size_t room);

    // What follows the last token.
    std::string_view Rest() const { return mIn.substr(mPos); }

private:
    RtfError Scan(RtfToken& token);
    RtfError ScanWord(RtfToken& token);

    std::string_view mIn;
    std::size_t mPos = 0;
    int mFallbackLeft = 0;
};

}  // namespace faq
