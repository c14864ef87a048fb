/*
 * Works out the level, numbering style and marker text of each list paragraph. Mark tries three
 * sources in turn: the list and override tables (\ls, \ilvl), then old-style \pn numbering, then
 * the paragraph's written \listtext. Per-list counters and \pn counters live in RtfListNumbering
 * across paragraphs, so paragraphs must be marked in document order. ResolveMarkerText turns
 * marker text into UTF-8 through the marker font's symbol mapping or code page.
 */
#include "rtf_lists.h"

#include <algorithm>
#include <utility>

#include "code_page.h"

namespace faq {

namespace {

// The marker given to a bullet item whose level text or \pn text produced nothing.
constexpr std::string_view kBullet = "\xE2\x80\xA2";

// Maps a list level's format number to a style; any value not listed here, 0 included, is shown as
// decimal.
RtfNumbering NumberingOfFormat(int format) {
    switch (format) {
        case 1: return RtfNumbering::UpperRoman;
        case 2: return RtfNumbering::LowerRoman;
        case 3: return RtfNumbering::UpperLetter;
        case 4: return RtfNumbering::LowerLetter;
        case 23: return RtfNumbering::Bullet;
        case 255: return RtfNumbering::None;
        default: return RtfNumbering::Decimal;
    }
}

// Greedy conversion from the largest value down, e.g. 1994 takes m, cm, xc, iv and gives
// "mcmxciv". Callers keep number within 1 to 3999.
std::string Roman(int number, bool upper) {
    static constexpr std::pair<int, std::string_view> kDigits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"},
    };
    std::string text;
    for (const auto& [value, digits] : kDigits) {
        while (number >= value) {
            text += digits;
            number -= value;
        }
    }
    // Only lowercase ASCII letters are in the text here, so subtracting 32 turns each into its
    // capital.
    if (upper) std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(c - 32); });
    return text;
}

}  // namespace

// Any word handled here only changes pn; when the word is not listed, pn is left as it was and
// false is returned.
bool ApplyPnWord(RtfPnState& pn, RtfWord what, int value, int param, bool& after) {
    switch (what) {
        case RtfWord::PnLevelBody: pn.Level = 0; break;
        case RtfWord::PnLevelBullet:
            pn.Level = 0;
            pn.Style = RtfNumbering::Bullet;
            break;
        // \pnlvl counts from 1, levels from 0: \pnlvl3 gives level 2, and values outside the range
        // are pulled to the nearest level.
        case RtfWord::PnLevel: pn.Level = std::clamp(param - 1, 0, kMaxListLevels - 1); break;
        case RtfWord::PnStyle: pn.Style = static_cast<RtfNumbering>(value); break;
        case RtfWord::PnStart: pn.Start = param; break;
        case RtfWord::PnFont: pn.Font = param; break;
        case RtfWord::PnTextBefore:
        case RtfWord::PnTextAfter:
            // The text for that side is cleared, so a later \pntxtb or \pntxta replaces rather
            // than extends it, and the caller switches its group to PnText to gather the new text.
            after = what == RtfWord::PnTextAfter;
            (after ? pn.After : pn.Before).clear();
            return true;
        default: break;
    }
    return false;
}

std::string FormatNumber(int number, RtfNumbering style) {
    switch (style) {
        case RtfNumbering::UpperRoman:
        case RtfNumbering::LowerRoman:
            // Numbers outside 1 to 3999 fall through to plain digits, so 0 under Roman numbering
            // shows as "0".
            if (number >= 1 && number < 4000) return Roman(number, style == RtfNumbering::UpperRoman);
            break;
        case RtfNumbering::UpperLetter:
        case RtfNumbering::LowerLetter:
            // Letters repeat past z: 28 gives (28 - 1) % 26 = 1, so 'b', written (27 / 26) + 1 = 2
            // times, "bb". Above 520 the number is shown in digits.
            if (number >= 1 && number <= 26 * 20) {
                const char letter =
                    static_cast<char>((style == RtfNumbering::UpperLetter ? 'A' : 'a') + (number - 1) % 26);
                return std::string(static_cast<std::size_t>((number - 1) / 26 + 1), letter);
            }
            break;
        case RtfNumbering::None:
        case RtfNumbering::Bullet: return {};
        case RtfNumbering::Decimal: break;
    }
    return std::to_string(number);
}

void RtfListNumbering::Mark(RtfParagraph& paragraph, const RtfListItem& item, std::string_view markerText,
                            bool hasText) {
    // The table wins when the paragraph names an override that resolves to a list with that level;
    // mPnLast is cleared so a following \pn list starts afresh.
    if (item.Override != 0 && MarkFromTable(paragraph, item)) {
        mPnLast = false;
        return;
    }
    if (item.Pn.On) {
        MarkFromPn(paragraph, item.Pn);
        mPnLast = true;
        return;
    }
    // Fallback for an override that the tables could not resolve: the written \listtext, minus the
    // tab or spaces that separate it from the text, becomes the marker.
    if (!markerText.empty() && item.Override != 0) {
        std::string marker(markerText);
        while (!marker.empty() && (marker.back() == '\t' || marker.back() == ' ')) marker.pop_back();
        paragraph.ListLevel = item.Level;
        paragraph.Numbering = RtfNumbering::Decimal;
        paragraph.ListMarker = std::move(marker);
    }
    // A paragraph with neither marker nor text leaves mPnLast alone, so an empty paragraph does
    // not restart \pn numbering.
    if (!paragraph.ListMarker.empty() || hasText) mPnLast = false;
}

bool RtfListNumbering::MarkFromTable(RtfParagraph& paragraph, const RtfListItem& item) {
    int listId = 0;
    const RtfListDef* list = mLists.Find(item.Override, listId);
    if (list == nullptr || static_cast<std::size_t>(item.Level) >= list->Levels.size()) return false;
    const int level = item.Level;
    // Counters are kept per \listid rather than per override, so overrides of the same list share
    // one count.
    auto& counters = mCounters[listId];
    const RtfListLevelDef& def = list->Levels[static_cast<std::size_t>(level)];
    int& counter = counters[static_cast<std::size_t>(level)];
    // A counter holds the shown number plus one, 0 meaning not started: with \levelstartat1 the
    // first item stores 2 and shows 1, the next stores 3 and shows 2. Deeper levels are then reset
    // so they start over under this item.
    counter = counter == 0 ? std::max(def.Start, 0) + 1 : counter + 1;
    std::fill(counters.begin() + level + 1, counters.end(), 0);
    paragraph.ListLevel = level;
    paragraph.Numbering = NumberingOfFormat(def.Format);
    std::u32string shown;
    const std::u32string& text = def.Text;
    // The first code point of level text is its length, capped at what follows it.
    const std::size_t length = text.empty() ? 0 : std::min<std::size_t>(text[0], text.size() - 1);
    bool placeholder = false;
    std::string marker;
    for (std::size_t k = 1; k <= length; ++k) {
        const char32_t c = text[k];
        // Code points below kMaxListLevels are placeholders naming a level whose current number
        // goes here; the literal text before each one is resolved with the level's font first.
        if (c < kMaxListLevels) {
            placeholder = true;
            marker += ResolveMarkerText(shown, def.Font);
            shown.clear();
            const std::size_t at = c;
            const int format = at < list->Levels.size() ? list->Levels[at].Format : 0;
            // A level not yet started shows as 0.
            const int number = std::max(counters[at] - 1, 0);
            marker += FormatNumber(number, NumberingOfFormat(format));
        } else if (c >= 0x20) {
            shown += c;
        }
    }
    marker += ResolveMarkerText(shown, def.Font);
    // A level without any placeholder, unless its style is None, is treated as a bullet; a bullet
    // with no text of its own gets kBullet.
    if (paragraph.Numbering == RtfNumbering::Bullet || (!placeholder && paragraph.Numbering != RtfNumbering::None)) {
        paragraph.Numbering = RtfNumbering::Bullet;
        if (marker.empty()) marker = kBullet;
    }
    if (paragraph.Numbering == RtfNumbering::None) marker.clear();
    paragraph.ListMarker = std::move(marker);
    return true;
}

void RtfListNumbering::MarkFromPn(RtfParagraph& paragraph, const RtfPnState& pn) {
    const bool numbered = pn.Style != RtfNumbering::Bullet;
    const auto level = static_cast<std::size_t>(pn.Level);
    if (numbered) {
        // Counting goes on only when the previous paragraph was numbered by \pn and this level has
        // counted before; otherwise it starts at \pnstart, e.g. 1, then 2, 3 on the following
        // items.
        mPnCounters[level] = mPnLast && mPnCounters[level] > 0 ? mPnCounters[level] + 1 : pn.Start;
        std::fill(mPnCounters.begin() + static_cast<long>(level) + 1, mPnCounters.end(), 0);
    }
    paragraph.ListLevel = pn.Level;
    paragraph.Numbering = pn.Style;
    std::string marker = ResolveMarkerText(pn.Before, pn.Font);
    // A numbered marker is the before text, the number and the after text; a bullet keeps only the
    // before text, or kBullet when that is empty.
    if (numbered) marker += FormatNumber(mPnCounters[level], pn.Style) + ResolveMarkerText(pn.After, pn.Font);
    else if (marker.empty()) marker = kBullet;
    paragraph.ListMarker = std::move(marker);
}

std::string RtfListNumbering::ResolveMarkerText(std::u32string_view text, int font) const {
    const RtfFontEntry* entry = mFonts.At(font);
    const RtfSymbolFont symbol = entry != nullptr ? entry->Symbol : RtfSymbolFont::None;
    // The font's own code page when it has a positive one, else the document's, read through a
    // reference so a later \ansicpg is seen.
    const orbelin::CodePage* page =
        entry != nullptr && entry->CodePage > 0 ? CodePageFor(entry->CodePage) : CodePageFor(mAnsiCodePage);
    std::string out;
    for (const char32_t c : text) {
        // Code points U+F020 to U+F0FF carry a font byte: 0xF0B7 is byte 0xB7.
        if (c >= 0xF020 && c <= 0xF0FF) {
            const auto byte = static_cast<unsigned char>(c - 0xF000);
            // With a symbol font its mapping is used; with none, only byte 0xB7 is looked up in
            // the Symbol mapping, and other bytes fall to ASCII or the code page.
            if (const char32_t mapped =
                    SymbolCharacter(symbol == RtfSymbolFont::None ? RtfSymbolFont::Symbol : symbol, byte);
                mapped != 0 && (symbol != RtfSymbolFont::None || byte == 0xB7)) {
                AppendUtf8(out, mapped);
            } else if (byte < 0x80) {
                out += static_cast<char>(byte);
            } else {
                out += page != nullptr ? page->Utf8(byte) : kReplacement;
            }
        } else if (c >= 0x20 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
            AppendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace faq
