#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rtf_reader.h"

namespace faq::test {
namespace {

// Well-formed UTF-8 without control characters other than tab.
bool IsCleanText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        if (length == 1 && lead < 0x20 && lead != '\t') return false;
        i += length;
    }
    return true;
}

void CheckParse(const std::uint8_t* data, std::size_t size) {
    RtfDocument document;
    const RtfError error = ParseRtf(std::string_view(reinterpret_cast<const char*>(data), size), document);
    if (error != RtfError::None && !document.Paragraphs.empty()) std::abort();
    for (const RtfParagraph& paragraph : document.Paragraphs) {
        for (const RtfRun& run : paragraph.Runs) {
            if (run.Text.empty() || !IsCleanText(run.Text) || run.Format.HalfPoints < 1) std::abort();
        }
    }
}

}  // namespace
}  // namespace faq::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    faq::test::CheckParse(data, size);
    return 0;
}
