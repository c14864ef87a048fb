/*
 * Builds the process's code page once and converts through its 256-entry table: ToUtf8 indexes it
 * per byte, and FromUtf8 searches it per character.
 */
#include "code_page.h"

#include <cstdlib>

namespace orbelin {

const CodePage& CodePage::System() {
    // This runs on the first call only, so ORBELIN_CODEPAGE is read once; an unset, empty or
    // unknown name falls back to DefaultName.
    static const CodePage kSystem = [] {
        const char* name = std::getenv("ORBELIN_CODEPAGE");
        if (name != nullptr && *name != '\0') {
            CodePage chosen(name);
            if (chosen.Valid()) return chosen;
        }
        return CodePage(DefaultName());
    }();
    return kSystem;
}

std::string CodePage::ToUtf8(std::string_view bytes) const {
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char b : bytes) text += mUtf8[b];
    return text;
}

bool CodePage::FromUtf8(std::string_view text, std::string& bytes) const {
    bytes.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The width comes from the lead byte, so 0x41 is one byte and 0xE2 starts three; a
        // character cut off by the end of the text fails.
        const std::size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (at + size > text.size()) return false;
        const std::string_view character = text.substr(at, size);
        // The code pages are small and the texts typed short: a look through the 256 will do.
        int found = -1;
        for (int b = 0; b < 256 && found < 0; ++b) {
            // Only defined bytes match, so U+FFFD finds no byte; when two bytes share a character,
            // the lowest wins.
            if (mDefined[b] && mUtf8[b] == character) found = b;
        }
        if (found < 0) return false;
        bytes += static_cast<char>(found);
        at += size;
    }
    return true;
}

}  // namespace orbelin
