#pragma once

// The building of lists: each list item's level, numbering and the marker it
// shows, from the list tables, old-style \pn numbering or its written \listtext.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "rtf_control_words.h"
#include "rtf_destinations.h"
#include "rtf_document.h"

namespace faq {

// Old-style paragraph numbering (\pn), as simple editors write it.
struct RtfPnState {
    bool On = false;
    RtfNumbering Style = RtfNumbering::Decimal;
    int Level = 0;
    int Start = 1;
    int Font = -1;
    std::u32string Before;
    std::u32string After;
};

// Applies a word of a \pn group; true when it opens the text before
// (\pntxtb) or after (\pntxta) the number, with after telling which.
bool ApplyPnWord(RtfPnState& pn, RtfWord what, int value, int param, bool& after);

// A number as a list shows it: 4, iv, IV, d, D; nothing for bullets.
std::string FormatNumber(int number, RtfNumbering style);

// What a paragraph says about the list it belongs to.
struct RtfListItem {
    int Override = 0;  // \ls; 0: none
    int Level = 0;     // \ilvl
    RtfPnState Pn;
};

class RtfListNumbering {
public:
    RtfListNumbering(const RtfListTables& lists, const RtfFontTable& fonts, const int& ansiCodePage)
        : mLists(lists), mFonts(fonts), mAnsiCodePage(ansiCodePage) {}

    // Sets the paragraph's level, numbering and marker, counting on from the
    // items before it; markerText is its \listtext, hasText whether it holds any.
    void Mark(RtfParagraph& paragraph, const RtfListItem& item, std::string_view markerText, bool hasText);

    // Marker text as UTF-8: U+F000 + byte stands for a byte in the marker's
    // font, which for a symbol font is the character that font draws.
    std::string ResolveMarkerText(std::u32string_view text, int font) const;

private:
    bool MarkFromTable(RtfParagraph& paragraph, const RtfListItem& item);
    void MarkFromPn(RtfParagraph& paragraph, const RtfPnState& pn);

    const RtfListTables& mLists;
    const RtfFontTable& mFonts;
    const int& mAnsiCodePage;
    std::map<int, std::array<int, kMaxListLevels>> mCounters;  // by \listid; 0: not started
    std::array<int, kMaxListLevels> mPnCounters{};
    bool mPnLast = false;  // the paragraph before was numbered by \pn
};

}  // namespace faq
