/*
 * Turns page bytes into UTF-8. It maps font charsets to code page numbers and builds each code
 * page's table once, on first request, keeping it for the rest of the run. It also maps bytes of
 * symbol fonts to the characters they draw, and encodes single code points. DecodeBytes takes a
 * table that CodePageFor returned, and takes null where none is known.
 */
#include "rtf_code_pages.h"

#include <map>
#include <memory>
#include <mutex>

#include "code_page.h"

namespace faq {

using orbelin::CodePage;

int CodePageOfCharset(int charset) {
    switch (charset) {
        case 77: return 10000;
        case 128:
        case 129:
        case 130:
        case 134:
        case 136: return -1;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        case 255: return 437;
        default: return 0;
    }
}

const CodePage* CodePageFor(int number) {
    static std::mutex lock;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    // Numbers outside 1 to 65535 get no table and are not cached.
    if (number <= 0 || number > 65535) return nullptr;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = pages.find(number);
    if (found == pages.end()) {
        // 10000 is built under its own name, and any other number as "CP" plus its digits, so 1251
        // asks for "CP1251".
        auto page = std::make_unique<CodePage>(number == 10000 ? "MACINTOSH" : "CP" + std::to_string(number));
        if (!page->Valid()) page.reset();
        // A table that fails is cached as null, so it is not built again. Entries are never
        // erased, so returned pointers stay valid.
        found = pages.emplace(number, std::move(page)).first;
    }
    return found->second.get();
}

// Picks the sequence length by range: 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC. Anything from
// 0x10000 up takes four bytes.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string DecodeBytes(std::string_view bytes, const CodePage* page) {
    std::string text;
    // Twice the input is only a starting capacity, since a decoded byte may take three bytes.
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) text += c;
        else text += page != nullptr ? page->Utf8(b) : kReplacement;
    }
    return text;
}

char32_t SymbolCharacter(RtfSymbolFont font, unsigned char byte) {
    if (font == RtfSymbolFont::Symbol) {
        switch (byte) {
            case 0xB7: return 0x2022;  // •
            case 0xA8: return 0x2666;  // ♦
            case 0xAE: return 0x2192;  // →
            case 0xDE: return 0x21D2;  // ⇒
            case 0x2D: return 0x2212;  // −
            case 0xB0: return 0x00B0;  // °
            default: return 0;
        }
    }
    // Any font but Symbol, None included, uses this table.
    switch (byte) {
        case 0x46: return 0x261E;  // ☞
        case 0x6C: return 0x25CF;  // ●
        case 0x6E: return 0x25A0;  // ■
        case 0x71: return 0x2751;  // ❑
        case 0x75: return 0x25C6;  // ◆
        case 0x76: return 0x2756;  // ❖
        case 0x77: return 0x2B25;  // ⬥
        case 0x9F: return 0x2022;  // •
        case 0xA7: return 0x25AA;  // ▪
        case 0xA8: return 0x25FB;  // ◻
        case 0xD8: return 0x27A2;  // ➢
        case 0xE0: return 0x27A2;  // ➢
        case 0xF0: return 0x21E8;  // ⇨
        case 0xFC: return 0x2714;  // ✔
        default: return 0;
    }
}

RtfSymbolFont SymbolFontOf(std::string_view name, int charset) {
    // Prefix matching also catches names with suffixes such as "Wingdings 2". Wingdings is tested
    // first, so a Wingdings font with charset 2 stays Wingdings.
    if (name.starts_with("Wingdings") || name.starts_with("Webdings")) return RtfSymbolFont::Wingdings;
    if (name == "Symbol" || charset == 2) return RtfSymbolFont::Symbol;
    return RtfSymbolFont::None;
}

}  // namespace faq
