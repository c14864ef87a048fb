#pragma once

// Bytes of a page as characters: code pages by font charset, and the
// characters that symbol fonts draw in place of letters.

#include <string>
#include <string_view>

#include "code_page.h"

namespace faq {

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
inline constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
inline constexpr int kAnsiCodePage = 1252;

// The code page of a \fcharset: 0 means "the document's \ansicpg"; -1 a
// multi-byte set this reader does not decode.
int CodePageOfCharset(int charset);

// Tables of the code pages met so far; nullptr for a number iconv does not know.
const orbelin::CodePage* CodePageFor(int number);

void AppendUtf8(std::string& out, char32_t cp);

// Bytes in a code page as UTF-8. ASCII passes through as it is; without a
// table every other byte shows as U+FFFD.
std::string DecodeBytes(std::string_view bytes, const orbelin::CodePage* page);

// Fonts that draw symbols in place of the letters their bytes stand for, as
// list bullets use them.
enum class RtfSymbolFont { None, Symbol, Wingdings };

RtfSymbolFont SymbolFontOf(std::string_view name, int charset);

// The character a symbol font draws for a byte; 0 for a byte not listed.
char32_t SymbolCharacter(RtfSymbolFont font, unsigned char byte);

}  // namespace faq
