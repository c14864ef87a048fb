/*
 * Holds the one table of RTF control words this reader knows, each row tying a name to a word kind
 * and an int value, or to a destination group. Small constexpr helpers build the rows. Sets stores
 * a value, Stands stores a character, and Opens, OpensEvenStarred and Skips name a destination.
 * Several names can share a meaning: "par", "page" and "sect" all end a paragraph. A compile-time
 * check keeps the names sorted and unique. FindRtfControlWord looks a name up in a hash index
 * built once over the table, and RtfControlWords exposes the whole table.
 */
#include "rtf_control_words.h"

#include <unordered_map>

#include "rtf_document.h"

namespace faq {

namespace {

// A plain word row: the value defaults to 0, which flags such as "b" and "i" carry, while words
// with a fixed value, such as "dbch" with 1, pass it here.
constexpr RtfControlWord Sets(std::string_view name, RtfWord what, int value = 0) { return {name, what, value}; }

// Lets a row give an enum value directly, as the underline and border rows do. The value is stored
// as int so that every kind shares one value field.
template <typename Enum>
constexpr RtfControlWord Sets(std::string_view name, RtfWord what, Enum value) {
    return {name, what, static_cast<int>(value)};
}

// A word that stands for one character is stored as RtfWord::Character with the code point as its
// value, so "emdash" holds 0x2014.
constexpr RtfControlWord Stands(std::string_view name, char32_t character) {
    return {name, RtfWord::Character, static_cast<int>(character)};
}

// A row that opens a group: no word kind, a value of 0, the destination, and false in the last
// field. Destination rows are told apart from word rows by that destination, not by RtfWord.
constexpr RtfControlWord Opens(std::string_view name, RtfDestination destination) {
    return {name, RtfWord::None, 0, destination, false};
}

// A destination that this reader reads even where \* marks it as one a
// reader may skip.
constexpr RtfControlWord OpensEvenStarred(std::string_view name, RtfDestination destination) {
    // The same row with true in the last field, which is all that tells it from Opens.
    return {name, RtfWord::None, 0, destination, true};
}

// Groups whose content is never shown. Old writers leave out the \* that
// would mark most of them as skippable.
constexpr RtfControlWord Skips(std::string_view name) { return Opens(name, RtfDestination::Skip); }

using enum RtfWord;
using U = RtfUnderline;

// clang-format off
constexpr RtfControlWord kControlWords[] = {
    Sets("ab", AssociatedBold),
    Sets("acaps", AssociatedAllCaps),
    Sets("afs", AssociatedFontSize),
    Sets("ai", AssociatedItalic),
    Skips("annotation"),
    Sets("ansicpg", AnsiCodePage),
    Sets("ascaps", AssociatedSmallCaps),
    Sets("astrike", AssociatedStrike),
    Skips("atnauthor"),
    Skips("atnid"),
    Sets("aul", AssociatedUnderline, U::Single),
    Sets("auld", AssociatedUnderline, U::Dotted),
    Sets("auldb", AssociatedUnderline, U::Double),
    Sets("aulnone", AssociatedUnderline, U::None),
    Sets("aulw", AssociatedUnderline, U::Words),
    Skips("author"),
    Sets("b", Bold),
    Skips("bkmkend"),
    Skips("bkmkstart"),
    Sets("blue", Blue),
    Sets("box", ParagraphBorder),
    Sets("brdrb", ParagraphBorder),
    Sets("brdrbar", ParagraphBorder),
    Sets("brdrbtw", ParagraphBorder),
    Sets("brdrcf", BorderColor),
    Sets("brdrdash", BorderStyle, RtfBorderStyle::Dashed),
    Sets("brdrdashd", BorderStyle, RtfBorderStyle::Dashed),
    Sets("brdrdashdd", BorderStyle, RtfBorderStyle::Dashed),
    Sets("brdrdashdotstr", BorderStyle, RtfBorderStyle::Dashed),
    Sets("brdrdashsm", BorderStyle, RtfBorderStyle::Dashed),
    Sets("brdrdb", BorderStyle, RtfBorderStyle::Double),
    Sets("brdrdot", BorderStyle, RtfBorderStyle::Dotted),
    Sets("brdremboss", BorderStyle, RtfBorderStyle::Single),
    Sets("brdrengrave", BorderStyle, RtfBorderStyle::Single),
    Sets("brdrframe", BorderStyle, RtfBorderStyle::Single),
    Sets("brdrhair", BorderStyle, RtfBorderStyle::Single),
    Sets("brdrinset", BorderStyle, RtfBorderStyle::Single),
    Sets("brdrl", ParagraphBorder),
    Sets("brdrnil", BorderNone),
    Sets("brdrnone", BorderNone),
    Sets("brdroutset", BorderStyle, RtfBorderStyle::Single),
    Sets("brdrr", ParagraphBorder),
    Sets("brdrs", BorderStyle, RtfBorderStyle::Single),
    Sets("brdrsh", BorderStyle, RtfBorderStyle::Single),
    Sets("brdrt", ParagraphBorder),
    Sets("brdrth", BorderStyle, RtfBorderStyle::Thick),
    Sets("brdrthtnsg", BorderStyle, RtfBorderStyle::Double),
    Sets("brdrtnthsg", BorderStyle, RtfBorderStyle::Double),
    Sets("brdrtnthtnsg", BorderStyle, RtfBorderStyle::Double),
    Sets("brdrtriple", BorderStyle, RtfBorderStyle::Double),
    Sets("brdrw", BorderWidth),
    Sets("brdrwavy", BorderStyle, RtfBorderStyle::Single),
    Sets("brdrwavydb", BorderStyle, RtfBorderStyle::Double),
    Stands("bullet", 0x2022),
    Sets("caps", AllCaps),
    Sets("cb", Background),
    Sets("cell", CellEnd),
    Sets("cellx", CellRight),
    Sets("cf", Color),
    Sets("chcbpat", Background),
    Sets("clbrdrb", CellBorder, RtfSide::Bottom),
    Sets("clbrdrl", CellBorder, RtfSide::Left),
    Sets("clbrdrr", CellBorder, RtfSide::Right),
    Sets("clbrdrt", CellBorder, RtfSide::Top),
    Sets("clcbpat", CellShading),
    Sets("clmgf", CellMergeFirst),
    Sets("clmrg", CellMerged),
    Sets("clvmgf", CellMergeTop),
    Sets("clvmrg", CellMergedAbove),
    Skips("colorschememapping"),
    Opens("colortbl", RtfDestination::ColorTable),
    Skips("comment"),
    Sets("contextualspace", ContextualSpacing),
    Sets("cpg", FontCodePage),
    Skips("datastore"),
    Sets("dbch", DoubleByte, 1),
    Sets("deff", DefaultFont),
    Sets("deftab", DefaultTab),
    Sets("dibitmap", PictureKind, RtfPictureKind::Bitmap),
    Sets("dn", Down),
    Skips("docvar"),
    Stands("emdash", 0x2014),
    Sets("emfblip", PictureKind, RtfPictureKind::Emf),
    Stands("emspace", 0x2003),
    Stands("endash", 0x2013),
    Stands("enspace", 0x2002),
    Sets("f", Font),
    Skips("falt"),
    Sets("fcharset", FontCharset),
    Sets("fi", FirstIndent),
    Sets("field", Field),
    Skips("filetbl"),
    OpensEvenStarred("fldinst", RtfDestination::FieldInstruction),
    OpensEvenStarred("fldrslt", RtfDestination::FieldResult),
    Skips("fontemb"),
    Skips("fontfile"),
    Opens("fonttbl", RtfDestination::FontTable),
    Skips("footer"),
    Skips("footerf"),
    Skips("footerl"),
    Skips("footerr"),
    Skips("footnote"),
    Sets("fs", FontSize),
    Skips("generator"),
    Sets("green", Green),
    Skips("header"),
    Skips("headerf"),
    Skips("headerl"),
    Skips("headerr"),
    Sets("hich", DoubleByte, 0),
    Sets("highlight", Background),
    Sets("i", Italic),
    Sets("ilvl", ListLevel),
    Skips("info"),
    Sets("intbl", InTable),
    Sets("itap", TableLevel),
    Sets("jpegblip", PictureKind, RtfPictureKind::Jpeg),
    Skips("latentstyles"),
    Stands("ldblquote", 0x201C),
    Sets("levelnfc", LevelFormat),
    Sets("levelnfcn", LevelFormat),
    Skips("levelnumbers"),
    Sets("levelstartat", LevelStart),
    Opens("leveltext", RtfDestination::LevelText),
    Sets("li", LeftIndent),
    Stands("line", 0x2028),
    Sets("list", List),
    Sets("listid", ListId),
    Sets("listlevel", ListLevelDef),
    OpensEvenStarred("listoverridetable", RtfDestination::ListOverrideTable),
    Skips("listpicture"),
    OpensEvenStarred("listtable", RtfDestination::ListTable),
    Opens("listtext", RtfDestination::MarkerText),
    Sets("loch", DoubleByte, 0),
    Stands("lquote", 0x2018),
    Sets("ls", ListOverride),
    Sets("macpict", PictureKind, RtfPictureKind::Wmf),
    Sets("nestcell", NestedCellEnd),
    Sets("nestrow", NestedRowEnd),
    OpensEvenStarred("nesttableprops", RtfDestination::NestedTableProps),
    Skips("nonesttables"),
    Skips("nonshppict"),
    Sets("nosupersub", NoSuperSub),
    Skips("objdata"),
    Skips("object"),
    Sets("page", ParagraphEnd),
    Skips("panose"),
    Sets("par", ParagraphEnd),
    Sets("pard", ParagraphDefaults),
    Sets("pich", PictureHeight),
    Sets("pichgoal", GoalHeight),
    Sets("picscalex", ScaleX),
    Sets("picscaley", ScaleY),
    Opens("pict", RtfDestination::Picture),
    Sets("picw", PictureWidth),
    Sets("picwgoal", GoalWidth),
    Sets("plain", Plain),
    Sets("pmmetafile", PictureKind, RtfPictureKind::Wmf),
    OpensEvenStarred("pn", RtfDestination::Pn),
    Sets("pncard", PnStyle, RtfNumbering::Decimal),
    Sets("pndec", PnStyle, RtfNumbering::Decimal),
    Sets("pnf", PnFont),
    Sets("pngblip", PictureKind, RtfPictureKind::Png),
    Sets("pnlcltr", PnStyle, RtfNumbering::LowerLetter),
    Sets("pnlcrm", PnStyle, RtfNumbering::LowerRoman),
    Sets("pnlvl", PnLevel),
    Sets("pnlvlblt", PnLevelBullet),
    Sets("pnlvlbody", PnLevelBody),
    Sets("pnord", PnStyle, RtfNumbering::Decimal),
    Sets("pnstart", PnStart),
    Opens("pntext", RtfDestination::MarkerText),
    Sets("pntxta", PnTextAfter),
    Sets("pntxtb", PnTextBefore),
    Sets("pnucltr", PnStyle, RtfNumbering::UpperLetter),
    Sets("pnucrm", PnStyle, RtfNumbering::UpperRoman),
    Sets("qc", Align, RtfAlignment::Center),
    Sets("qj", Align, RtfAlignment::Justify),
    Sets("ql", Align, RtfAlignment::Left),
    Stands("qmspace", 0x2005),
    Sets("qr", Align, RtfAlignment::Right),
    Stands("rdblquote", 0x201D),
    Sets("red", Red),
    Skips("revtbl"),
    Sets("ri", RightIndent),
    Sets("row", RowEnd),
    Stands("rquote", 0x2019),
    Skips("rsidtbl"),
    Sets("s", Style),
    Sets("sa", SpaceAfter),
    Sets("sb", SpaceBefore),
    Sets("scaps", SmallCaps),
    Sets("sect", ParagraphEnd),
    Skips("shp"),
    OpensEvenStarred("shppict", RtfDestination::ShapePicture),
    Sets("sl", LineSpacing),
    Sets("slmult", LineMultiple),
    Sets("strike", Strike),
    Sets("striked", Strike),
    Skips("stylesheet"),
    Sets("sub", Subscript),
    Sets("super", Superscript),
    Stands("tab", '\t'),
    Sets("tb", TabStop),
    Skips("tc"),
    Skips("template"),
    Skips("themedata"),
    Sets("tqc", TabKind, RtfTabKind::Center),
    Sets("tqdec", TabKind, RtfTabKind::Decimal),
    Sets("tqr", TabKind, RtfTabKind::Right),
    Sets("trbrdrb", RowBorder, RtfRowBorder::Bottom),
    Sets("trbrdrh", RowBorder, RtfRowBorder::Horizontal),
    Sets("trbrdrl", RowBorder, RtfRowBorder::Left),
    Sets("trbrdrr", RowBorder, RtfRowBorder::Right),
    Sets("trbrdrt", RowBorder, RtfRowBorder::Top),
    Sets("trbrdrv", RowBorder, RtfRowBorder::Vertical),
    Sets("trleft", RowLeft),
    Sets("trowd", RowDefaults),
    Sets("tx", TabStop),
    Skips("txe"),
    Sets("u", Unicode),
    Sets("uc", FallbackCount),
    Sets("ul", Underline, U::Single),
    Sets("uld", Underline, U::Dotted),
    Sets("uldash", Underline, U::Dashed),
    Sets("uldashd", Underline, U::DashDot),
    Sets("uldashdd", Underline, U::DashDotDot),
    Sets("uldb", Underline, U::Double),
    Sets("ulhwave", Underline, U::Wave),
    Sets("ulldash", Underline, U::Dashed),
    Sets("ulnone", Underline, U::None),
    Sets("ulth", Underline, U::Thick),
    Sets("ulthd", Underline, U::Dotted),
    Sets("ulthdash", Underline, U::Dashed),
    Sets("ulthdashd", Underline, U::DashDot),
    Sets("ulthdashdd", Underline, U::DashDotDot),
    Sets("ulthldash", Underline, U::Dashed),
    Sets("ululdbwave", Underline, U::Wave),
    Sets("ulw", Underline, U::Words),
    Sets("ulwave", Underline, U::Wave),
    Sets("up", Up),
    OpensEvenStarred("updnprop", RtfDestination::ScriptSize),
    Skips("userprops"),
    Sets("v", Hidden),
    Sets("wbitmap", PictureKind, RtfPictureKind::Other),
    Sets("wmetafile", PictureKind, RtfPictureKind::Wmf),
    Skips("xe"),
    Skips("xmlnstbl"),
};
// clang-format on

constexpr bool StrictlyByName(std::span<const RtfControlWord> words) {
    // Compares string_view names lexicographically, so a shorter prefix sorts first: "b" before
    // "blue", and "brdrb" before "brdrbar". Strict less rejects an equal neighbour, so a duplicate
    // fails just like a row out of order.
    for (std::size_t k = 1; k < words.size(); ++k) {
        if (!(words[k - 1].Name < words[k].Name)) return false;
    }
    // Being constexpr, it runs inside the static_assert, so a row added out of place stops the
    // build.
    return true;
}

// Sorted, so that a reader finds a word and each word has one row only.
static_assert(StrictlyByName(kControlWords), "the control words must be sorted by name, each once");

}  // namespace

// The index is a function-local static, so it is built once, on the first call, and its
// initialisation is thread-safe under the language rules. Lookups are exact and case-sensitive:
// "Par" is not found.
const RtfControlWord* FindRtfControlWord(std::string_view name) {
    // An index by name, as a page looks up a word for every few bytes.
    static const std::unordered_map<std::string_view, const RtfControlWord*> kByName = [] {
        std::unordered_map<std::string_view, const RtfControlWord*> byName;
        // Keys view the table's own names, which live for the whole program, so they never dangle.
        // emplace keeps the first row for a name, which is why the sort check must also forbid
        // duplicates: a second row would be silently unreachable.
        for (const RtfControlWord& row : kControlWords) byName.emplace(row.Name, &row);
        return byName;
    }();
    const auto found = kByName.find(name);
    // The result points into kControlWords, so it stays valid for the program's life. An unknown
    // word gives nullptr, and the caller decides what to do with it.
    return found == kByName.end() ? nullptr : found->second;
}

// The whole table, in name order, as the static_assert guarantees.
std::span<const RtfControlWord> RtfControlWords() { return kControlWords; }

}  // namespace faq
