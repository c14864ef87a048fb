/*
 * Fuzz target that parses arbitrary bytes as RTF and aborts on any broken rule of the result, so
 * the fuzzer reports it as a crash. A failed parse must leave no paragraphs, and a successful one
 * must hold only well-shaped tables, runs and text, checked recursively through table cells. The
 * same bytes are then parsed again with a layout limit of 256. That limit may only turn the
 * outcome into TooLarge, and when the parse still succeeds it must give the same plain text.
 */
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "rtf_reader.h"

namespace faq::test {
namespace {

// Well-formed UTF-8 without control characters other than tab.
bool IsCleanText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte's high bits; for example, 0xC3 >> 5 == 6 gives 2. A
        // continuation byte, or 0xF8 and above, as a lead gives 0.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // Also rejects a sequence that the end of the text cuts off.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        // Only one-byte characters can be control characters here, and tab is the one allowed.
        if (length == 1 && lead < 0x20 && lead != '\t') return false;
        i += length;
    }
    return true;
}

void CheckParagraphs(const std::vector<RtfParagraph>& paragraphs) {
    for (const RtfParagraph& paragraph : paragraphs) {
        // A paragraph holds at most one table, and never both a table and runs.
        if (paragraph.Table.size() > 1 || (!paragraph.Table.empty() && !paragraph.Runs.empty())) std::abort();
        if (!IsCleanText(paragraph.ListMarker)) std::abort();
        for (const RtfTable& table : paragraph.Table) {
            for (const RtfTableRow& row : table.Rows) {
                if (row.Cells.empty()) std::abort();
                // Right edges must rise strictly, starting from the row's own left edge.
                int left = row.Left;
                for (const RtfTableCell& cell : row.Cells) {
                    if (cell.Right <= left) std::abort();  // cells go left to right
                    left = cell.Right;
                    CheckParagraphs(cell.Paragraphs);
                }
            }
        }
        for (const RtfRun& run : paragraph.Runs) {
            if (run.Format.HalfPoints < 1) std::abort();
            // A run is either a picture with no text and a positive size, or non-empty clean text.
            if (run.Picture) {
                if (!run.Text.empty() || run.Picture->Width <= 0 || run.Picture->Height <= 0) std::abort();
            } else if (run.Text.empty() || !IsCleanText(run.Text)) {
                std::abort();
            }
        }
    }
}

void CheckParse(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RtfDocument document;
    const RtfError error = ParseRtf(bytes, document);
    if (error != RtfError::None && !document.Paragraphs.empty()) std::abort();
    CheckParagraphs(document.Paragraphs);
    // A layout cap only ever refuses more, never reads a page differently.
    RtfDocument capped;
    const RtfError cappedError = ParseRtf(bytes, capped, 256);
    // Any other difference in the error means the limit changed how the page was read.
    if (cappedError != error && cappedError != RtfError::TooLarge) std::abort();
    if (cappedError == RtfError::None && RtfPlainText(capped) != RtfPlainText(document)) std::abort();
}

}  // namespace
}  // namespace faq::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    faq::test::CheckParse(data, size);
    return 0;
}
