// Pages written by word processors (tests/faq/corpus, remade by its
// remake.sh), read against LibreOffice's own plain-text export of each.
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "rtf_reader.h"

namespace faq::test {
namespace {

// Reads in binary mode, so CR bytes and picture bytes come back untouched; a file that cannot be
// opened yields an empty string rather than an error.
std::string ReadCorpusFile(std::string_view name) {
    std::ifstream file(std::string(FAQ_CORPUS_DIR) + "/" + std::string(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A parse error is only an EXPECT failure: the document parsed so far is still returned, so the
// caller's own checks also run and report.
RtfDocument ReadPage(std::string_view name) {
    RtfDocument document;
    const RtfError error = ParseRtf(ReadCorpusFile(std::string(name) + ".rtf"), document);
    EXPECT_EQ(error, RtfError::None) << RtfErrorText(error);
    return document;
}

// Splitting on any whitespace lets two texts compare equal when they differ only in line breaks,
// runs of spaces or where a paragraph ends.
std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The text a reader shows, list markers left out.
void AppendWords(const std::vector<RtfParagraph>& paragraphs, std::string& text) {
    // Recurses through each cell's paragraphs, so nested tables come out too; a paragraph's tables
    // are written before its own runs, and every paragraph ends with a newline.
    for (const RtfParagraph& paragraph : paragraphs) {
        for (const RtfTable& table : paragraph.Table) {
            for (const RtfTableRow& row : table.Rows) {
                for (const RtfTableCell& cell : row.Cells) AppendWords(cell.Paragraphs, text);
            }
        }
        for (const RtfRun& run : paragraph.Runs) text += run.Text;
        text += '\n';
    }
}

// One line of the plain-text export; Level stays -1 for a line that is not a list item.
struct ExportLine {
    int Level = -1;  // a list item's level, by its indent of four spaces a level
    std::string Marker;
    std::string Text;
};

// LibreOffice's export: a list item is indented and starts with its marker.
std::vector<ExportLine> ExportLines(std::string_view name) {
    std::string text = ReadCorpusFile(std::string(name) + ".txt");
    // Drops a UTF-8 byte order mark, which would otherwise count as text before the first line's
    // indent.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::vector<ExportLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary, so a CRLF line ending leaves a trailing CR that would end up
        // in the marker or text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ExportLine parsed;
        // A line indented by four spaces or more is a list item. For example, eight spaces then
        // "2. Item" gives indent 8, Level 8/4-1 = 1, Marker "2." and Text "Item". A blank or
        // all-space line gives npos and stays plain text.
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent != std::string::npos && indent >= 4) {
            const std::size_t space = line.find(' ', indent);
            parsed.Level = static_cast<int>(indent / 4) - 1;
            // With no space after the marker, space is npos, so the substr runs to the end of the
            // line and Text is left empty.
            parsed.Marker = line.substr(indent, space - indent);
            parsed.Text = space == std::string::npos ? "" : line.substr(space + 1);
        } else {
            parsed.Text = line;
        }
        lines.push_back(std::move(parsed));
    }
    return lines;
}

// Searches only top-level paragraphs, not table cells; the last run of a paragraph never matches
// because it has no run after it. The returned pointer lives as long as the document.
const RtfRun* RunAfter(const RtfDocument& document, std::string_view before) {
    for (const RtfParagraph& paragraph : document.Paragraphs) {
        for (std::size_t k = 0; k + 1 < paragraph.Runs.size(); ++k) {
            if (paragraph.Runs[k].Text.ends_with(before)) return &paragraph.Runs[k + 1];
        }
    }
    return nullptr;
}

// Needs the whole run text to be equal, so a word split over two runs, or one with its neighbours
// in the same run, is not found.
const RtfRun* RunOf(const RtfDocument& document, std::string_view text) {
    for (const RtfParagraph& paragraph : document.Paragraphs) {
        for (const RtfRun& run : paragraph.Runs) {
            if (run.Text == text) return &run;
        }
    }
    return nullptr;
}

// clang-format off
constexpr std::string_view kPages[] = {
    "lo-html-lists", "lo-odt-lists", "lo-docx-lists", "abiword-lists",
    "lo-html-table", "lo-odt-table", "lo-docx-table", "abiword-table",
    "lo-html-text", "lo-odt-text", "lo-docx-text", "abiword-text",
};
// clang-format on

class CorpusPageTest : public testing::TestWithParam<std::string_view> {};

// List markers are left out on both sides: AppendWords never writes ListMarker, and ExportLines
// keeps them apart from Text.
TEST_P(CorpusPageTest, WordsAreLibreOfficesWords) {
    const RtfDocument document = ReadPage(GetParam());
    std::string ours;
    AppendWords(document.Paragraphs, ours);
    std::string theirs;
    for (const ExportLine& line : ExportLines(GetParam())) theirs += line.Text + '\n';
    EXPECT_EQ(Words(ours), Words(theirs));
}

// Each list item with LibreOffice's number and level; a bullet where it shows one.
TEST_P(CorpusPageTest, ListMarkersAreLibreOfficesMarkers) {
    const RtfDocument document = ReadPage(GetParam());
    std::vector<ExportLine> ours;
    for (const RtfParagraph& paragraph : document.Paragraphs) {
        // Only top-level paragraphs with a marker count as list items, in document order, to line
        // up with the export's indented lines.
        if (!paragraph.ListMarker.empty()) ours.push_back({paragraph.ListLevel, paragraph.ListMarker, {}});
    }
    std::vector<ExportLine> theirs;
    for (const ExportLine& line : ExportLines(GetParam())) {
        if (line.Level >= 0) theirs.push_back(line);
    }
    // ASSERT rather than EXPECT, so the loop below never indexes past the shorter vector.
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t k = 0; k < ours.size(); ++k) {
        EXPECT_EQ(ours[k].Level, theirs[k].Level) << "item " << k;
        // Whichever of these bullet glyphs the export shows at a level, the reader is expected to
        // give its single bullet.
        const bool bullet = theirs[k].Marker == "•" || theirs[k].Marker == "◦" || theirs[k].Marker == "▪";
        if (bullet) EXPECT_EQ(ours[k].Marker, "•") << "item " << k;
        else EXPECT_EQ(ours[k].Marker, theirs[k].Marker) << "item " << k;
    }
}

// Test names may hold only letters, digits and underscores, so "lo-html-lists" becomes
// "lo_html_lists".
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusPageTest, testing::ValuesIn(kPages), [](const auto& info) {
    std::string name(info.param);
    for (char& c : name) c = c == '-' ? '_' : c;
    return name;
});

// Trailing newlines and spaces added by AppendWords are trimmed, so an empty cell compares as "".
std::string CellText(const RtfTableCell& cell) {
    std::string text;
    AppendWords(cell.Paragraphs, text);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Returns the first table of the first paragraph that holds one, or nullptr when there is none.
const RtfTable* FirstTable(const std::vector<RtfParagraph>& paragraphs) {
    for (const RtfParagraph& paragraph : paragraphs) {
        if (!paragraph.Table.empty()) return &paragraph.Table.front();
    }
    return nullptr;
}

class CorpusTableTest : public testing::TestWithParam<std::string_view> {};

// The table of the source: a header, an empty cell, a cell merged across two
// columns, one merged down two rows and a table inside a cell.
TEST_P(CorpusTableTest, RowsCellsAndMerges) {
    const RtfDocument document = ReadPage(GetParam());
    const RtfTable* table = FirstTable(document.Paragraphs);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Rows.size(), 8u);
    const auto texts = [](const RtfTableRow& row) {
        std::vector<std::string> cells;
        for (const RtfTableCell& cell : row.Cells) cells.push_back(CellText(cell));
        return cells;
    };
    using Cells = std::vector<std::string>;
    EXPECT_EQ(texts(table->Rows[0]), (Cells{"Plugin", "Version", "Size"}));
    // Row 2 holds the empty cell, which must still be present so that the later cells keep their
    // columns.
    EXPECT_EQ(texts(table->Rows[2]), (Cells{"Compare", "", "98 KB"}));
    EXPECT_EQ(texts(table->Rows[3]), (Cells{"An uncommonly long plugin name that wraps", "2.1", "7 KB"}));
    const RtfTableRow& header = table->Rows[0];
    const RtfTableRow& total = table->Rows[4];
    // The total row spans two columns with one cell, so it has two cells, and its first cell's
    // right edge matches the header's second column.
    ASSERT_EQ(total.Cells.size(), 2u);
    EXPECT_EQ(CellText(total.Cells[0]), "Total of the first three");
    EXPECT_EQ(total.Cells[0].Right, header.Cells[1].Right);
    EXPECT_EQ(total.Cells[1].Right, header.Cells[2].Right);
    // Row 5 starts the vertical merge and row 6 continues it; the continuing cell is expected to
    // carry no text of its own.
    EXPECT_FALSE(table->Rows[5].Cells[0].MergedIntoAbove);
    EXPECT_TRUE(table->Rows[6].Cells[0].MergedIntoAbove);
    EXPECT_EQ(texts(table->Rows[6]), (Cells{"", "1.1", "42 KB"}));
    const RtfTable* inner = nullptr;
    // Takes the first cell of row 7 that holds a table; later cells are not searched once it is
    // found.
    for (const RtfTableCell& cell : table->Rows[7].Cells) {
        if (inner == nullptr) inner = FirstTable(cell.Paragraphs);
    }
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->Rows.size(), 2u);
    EXPECT_EQ(texts(inner->Rows[0]), (Cells{"inner a", "inner b"}));
    EXPECT_EQ(texts(inner->Rows[1]), (Cells{"inner c", "inner d"}));
    // Only the header cells' left borders are checked, and only for a width above zero.
    for (const RtfTableCell& cell : header.Cells) EXPECT_GT(cell.Borders[static_cast<int>(RtfSide::Left)].Width, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTableTest,
                         testing::Values("lo-html-table", "lo-odt-table", "lo-docx-table", "abiword-table"),
                         [](const auto& info) {
                             std::string name(info.param);
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

struct TextPage {
    std::string_view Name;
    // abiword-text expects other sizes than the LibreOffice pages for the same pictures.
    int ChartWidth, ChartHeight, PhotoWidth, PhotoHeight;  // twips
    bool Capitals;                                         // the writer keeps small and all capitals
};

// clang-format off
constexpr TextPage kTextPages[] = {
    {"lo-html-text", 2400, 1200, 720, 480, true},
    {"lo-odt-text", 2400, 1200, 720, 480, true},
    {"lo-docx-text", 2400, 1200, 720, 480, true},
    {"abiword-text", 3167, 1583, 959, 627, false},
};
// clang-format on

void PrintTo(const TextPage& page, std::ostream* os) { *os << page.Name; }

class CorpusTextTest : public testing::TestWithParam<TextPage> {};

// Both pictures, the modern copy (the very bytes of the source's files), at the page's size.
TEST_P(CorpusTextTest, PicturesAtTheirSize) {
    const TextPage& page = GetParam();
    const RtfDocument document = ReadPage(page.Name);
    std::vector<const RtfPicture*> pictures;
    for (const RtfParagraph& paragraph : document.Paragraphs) {
        for (const RtfRun& run : paragraph.Runs) {
            // Pictures are collected from top-level runs in order, so the chart is expected first
            // and the photo second.
            if (run.Picture) pictures.push_back(&*run.Picture);
        }
    }
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->Kind, RtfPictureKind::Png);
    // Compares against the source image files byte for byte, so the picture must hold the embedded
    // data itself and not a converted copy.
    EXPECT_EQ(pictures[0]->Bytes, ReadCorpusFile("src/chart.png"));
    EXPECT_EQ(pictures[0]->Width, page.ChartWidth);
    EXPECT_EQ(pictures[0]->Height, page.ChartHeight);
    EXPECT_EQ(pictures[1]->Kind, RtfPictureKind::Jpeg);
    EXPECT_EQ(pictures[1]->Bytes, ReadCorpusFile("src/photo.jpg"));
    EXPECT_EQ(pictures[1]->Width, page.PhotoWidth);
    EXPECT_EQ(pictures[1]->Height, page.PhotoHeight);
}

TEST_P(CorpusTextTest, CharacterFormatsAtNamedWords) {
    const TextPage& page = GetParam();
    const RtfDocument document = ReadPage(page.Name);
    // The subscript 2 must be a run of its own, directly after a run that ends with "Water is H".
    const RtfRun* water = RunAfter(document, "Water is H");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->Text, "2");
    EXPECT_EQ(water->Format.Script, RtfScript::Subscript);
    const RtfRun* energy = RunAfter(document, "E = mc");
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->Text, "2");
    EXPECT_EQ(energy->Format.Script, RtfScript::Superscript);

    const RtfRun* site = RunOf(document, "the project site");
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->Format.Link, "https://example.org/orbelin");
    const RtfRun* helpers = RunOf(document, "the helpers");
    ASSERT_NE(helpers, nullptr);
    EXPECT_EQ(helpers->Format.Link, "mailto:help@example.org");

    const RtfRun* highlighted = RunOf(document, "highlighted");
    ASSERT_NE(highlighted, nullptr);
    EXPECT_EQ(highlighted->Format.Background, (RtfColor{255, 255, 0}));

    // Only pages whose writer keeps capitals formatting are checked for it; for the others, these
    // runs may be missing or plain.
    if (page.Capitals) {
        const RtfRun* small = RunOf(document, "Small Capitals");
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->Format.Caps, RtfCaps::SmallCaps);
        const RtfRun* capitals = RunOf(document, "in capitals");
        ASSERT_NE(capitals, nullptr);
        EXPECT_EQ(capitals->Format.Caps, RtfCaps::AllCaps);
    }
    const RtfRun* single = RunOf(document, "single");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->Format.Underline, RtfUnderline::Single);
    const RtfRun* struck = RunOf(document, "struck out");
    ASSERT_NE(struck, nullptr);
    EXPECT_TRUE(struck->Format.Strike);
}

TEST_P(CorpusTextTest, ParagraphFormats) {
    const RtfDocument document = ReadPage(GetParam().Name);
    // Finds the first top-level paragraph whose first run starts with the given text; a paragraph
    // that opens with a run split before that text is not found.
    const auto paragraph = [&document](std::string_view start) -> const RtfParagraph* {
        for (const RtfParagraph& p : document.Paragraphs) {
            if (!p.Runs.empty() && p.Runs.front().Text.starts_with(start)) return &p;
        }
        return nullptr;
    };
    const RtfParagraph* centred = paragraph("A centred line.");
    const RtfParagraph* right = paragraph("A line on the right.");
    const RtfParagraph* justified = paragraph("A justified paragraph");
    const RtfParagraph* indented = paragraph("An indented paragraph");
    const RtfParagraph* spaced = paragraph("Double spaced lines");
    // All five must be found before any of them is dereferenced below.
    ASSERT_TRUE(centred && right && justified && indented && spaced);
    EXPECT_EQ(centred->Alignment, RtfAlignment::Center);
    EXPECT_EQ(right->Alignment, RtfAlignment::Right);
    EXPECT_EQ(justified->Alignment, RtfAlignment::Justify);
    // In twips, 1440 is one inch and 240 is twelve points.
    EXPECT_EQ(indented->LeftIndent, 1440);
    EXPECT_EQ(indented->SpaceBefore, 240);
    EXPECT_EQ(indented->SpaceAfter, 240);
    // Only rules out single spacing, so any double or exact spacing value passes.
    EXPECT_NE(spaced->LineSpacing, RtfLineSpacing::Single);
}

// Named after the page's Name field, with hyphens replaced as for the other suites.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTextTest, testing::ValuesIn(kTextPages), [](const auto& info) {
    std::string name(info.param.Name);
    for (char& c : name) c = c == '-' ? '_' : c;
    return name;
});

}  // namespace
}  // namespace faq::test
