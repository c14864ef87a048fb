/*
 * Fills the CodePage tables on POSIX by having iconv convert each of the 256 bytes alone to UTF-8.
 */
#include <iconv.h>

#include "code_page.h"

namespace orbelin {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string CodePage::DefaultName() { return "windows-1252"; }

CodePage::CodePage(const std::string& name) : mName(name) {
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    // An unknown name leaves the page invalid, with every byte mapped to U+FFFD and none defined.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (auto& text : mUtf8) text = kReplacement;
        return;
    }
    mValid = true;
    // A single-byte code page maps each byte on its own: convert the 256 once.
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8];
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        // Resets the converter's shift state, so one byte's conversion cannot affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // A byte is undefined when iconv refuses it, leaves it unconsumed or writes nothing for
        // it.
        if (rc == static_cast<size_t>(-1) || inLeft != 0 || outPtr == out) {
            mUtf8[b] = kReplacement;
        } else {
            mUtf8[b].assign(out, outPtr);
            mDefined[b] = true;
        }
    }
    iconv_close(cd);
}

}  // namespace orbelin
