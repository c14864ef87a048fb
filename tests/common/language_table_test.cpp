/*
 * Tests LanguageTable loading from an install root. language.ini there names a language in its
 * first field, and that name plus .lng gives records whose k-th text fills Entry(k) for k from 1
 * to 1000. The fixture writes both files under mRoot, loads with InstallRoot of mRoot/DRV, and
 * keeps one table across loads, so a test can see what a failed reload leaves. The last test pins
 * each named entry constant to its record number.
 */
#include "language_table.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "code_page.h"
#include "file_bytes.h"
#include "language_entries.h"
#include "platform_file.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace orbelin::test {

namespace {

class LanguageTableTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(mRoot / "DRV"); }

    // Binary mode keeps the CR LF in the data as written, on every system.
    void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    // Records numbered from first, count of them, text "T<k-th record>".
    static std::string Records(int count, int firstNumber = 1, int step = 1) {
        std::string text;
        // Records(3, 10, -2) gives 10,"T1" then 8,"T2" then 6,"T3", each ending in CR LF: the
        // number moves by step while the text follows the position k.
        for (int k = 1; k <= count; ++k) {
            text += std::to_string(firstNumber + (k - 1) * step) + ",\"T" + std::to_string(k) + "\"\r\n";
        }
        return text;
    }

    bool Load() { return mTable.Load(orbelin::InstallRoot((mRoot / "DRV").string()), mFailure); }

    TempFolder mFolder{"langtest"};
    // Copies, not references, built from the path of mFolder, which is declared first.
    const fs::path mTop = mFolder.Path();
    const fs::path mRoot = mTop / "host";
    orbelin::LanguageTable mTable;
    orbelin::FileFailure mFailure;
};

TEST_F(LanguageTableTest, InstallRootDropsTheProgramFolder) {
    // The last four characters are dropped whatever they are: /opt/host/DRV leaves /opt/host, and
    // /opt/host/DRAVEL loses AVEL, leaving /opt/host/DR.
    EXPECT_EQ(orbelin::InstallRoot("/opt/host/DRV"), "/opt/host");
    EXPECT_EQ(orbelin::InstallRoot("/opt/host/DRAVEL"), "/opt/host/DR");
    EXPECT_EQ(orbelin::InstallRoot("C:\\Program Files\\Orbelin\\DRV"), "C:\\Program Files\\Orbelin");
    EXPECT_EQ(orbelin::InstallRoot("D:\\DRV"), "D:");
}

// A hand-off file in the host's code page, with CR LF line ends, names a file
// beyond ASCII in the system's form; the name read opens that file.
TEST_F(LanguageTableTest, HandOffPathInTheCodePageOpensTheFile) {
    // The hand-off bytes below are in windows-1252 and are read in the system's code page, so the
    // check only holds where that is the system's page.
    if (CodePage::System().Name() != "windows-1252") GTEST_SKIP() << "the hand-off file here is in windows-1252";
    const std::string folder = mTop.string();
    Write(mTop / std::u8string(u8"caf\u00E9 \u00BD.bin"), "bytes");
    Write(mRoot / "DRV" / "input.txt", "\"" + JoinPath(folder, "caf\xE9 \xBD.bin") + "\",ignored\r\nnext\r\n");

    std::string path;
    ASSERT_TRUE(ReadFirstField(JoinPath((mRoot / "DRV").string(), "input.txt"), path, mFailure)) << mFailure.Reason;
    // Only the first field comes back, converted to UTF-8, and it opens the file made from the u8
    // name.
    EXPECT_EQ(path, JoinPath(folder, "caf\xC3\xA9 \xC2\xBD.bin"));
    std::string bytes;
    ASSERT_TRUE(ReadFileText(path, bytes, mFailure)) << mFailure.Path << ": " << mFailure.Reason;
    EXPECT_EQ(bytes, "bytes");
}

TEST_F(LanguageTableTest, KthRecordFillsEntryKWhateverItsNumber) {
    Write(mRoot / "language.ini", "English,Greek\r\n");
    // Numbers run 5000, 4997 and on downward, yet Entry(k) is the k-th record's text, so the
    // number field is read and set aside. Entry outside 1 to 1000 gives an empty text.
    Write(mRoot / "English.lng", Records(1000, 5000, -3));
    ASSERT_TRUE(Load()) << mFailure.Reason;
    EXPECT_EQ(mTable.LanguageName, "English");
    EXPECT_EQ(mTable.Entry(1), "T1");
    EXPECT_EQ(mTable.Entry(13), "T13");
    EXPECT_EQ(mTable.Entry(1000), "T1000");
    EXPECT_EQ(mTable.Entry(0), "");
    EXPECT_EQ(mTable.Entry(1001), "");
}

TEST_F(LanguageTableTest, RecordsAfterTheThousandthAreIgnored) {
    Write(mRoot / "language.ini", "\"English\"");
    Write(mRoot / "English.lng", Records(1000) + "1001,\"extra\"\r\n");
    ASSERT_TRUE(Load());
    EXPECT_EQ(mTable.Entry(1000), "T1000");
}

TEST_F(LanguageTableTest, UnquotedCommaShiftsLaterEntries) {
    Write(mRoot / "language.ini", "English");
    // Records are read two fields at a time with no regard to line ends, so one extra field moves
    // every later pair along by one.
    Write(mRoot / "English.lng", "1,\"a, b\"\r\n2,c, d\r\n" + Records(998, 3));
    ASSERT_TRUE(Load());
    EXPECT_EQ(mTable.Entry(1), "a, b");
    EXPECT_EQ(mTable.Entry(2), "c");
    // " d" became the number field of record 3, and its number the text.
    EXPECT_EQ(mTable.Entry(3), "3");
}

TEST_F(LanguageTableTest, TooFewRecordsIsAFailedLoadKeepingWhatWasRead) {
    Write(mRoot / "language.ini", "English");
    Write(mRoot / "English.lng", Records(999));
    EXPECT_FALSE(Load());
    EXPECT_EQ(mFailure.Path, (mRoot / "English.lng").string());
    EXPECT_NE(mFailure.Reason.find("1000"), std::string::npos) << mFailure.Reason;
    // The 999 records read stay in the table even though the load failed.
    EXPECT_EQ(mTable.Entry(999), "T999");
}

TEST_F(LanguageTableTest, AFailedReloadKeepsOnlyWhatItRead) {
    Write(mRoot / "language.ini", "English");
    Write(mRoot / "English.lng", Records(1000));
    ASSERT_TRUE(Load());
    // A reload starts from an empty table: entry 2 from the earlier full load is gone after this
    // one-record file.
    Write(mRoot / "English.lng", "1,\"again\"\r\n");
    EXPECT_FALSE(Load());
    EXPECT_EQ(mTable.Entry(1), "again");
    EXPECT_EQ(mTable.Entry(2), "");
    fs::remove(mRoot / "language.ini");
    // With language.ini gone, the load fails before any record is read and leaves the table empty.
    EXPECT_FALSE(Load());
    EXPECT_EQ(mTable.Entry(1), "");
}

TEST_F(LanguageTableTest, MissingFilesFailWithTheirPath) {
    EXPECT_FALSE(Load());
    EXPECT_EQ(mFailure.Path, (mRoot / "language.ini").string());
    EXPECT_FALSE(mFailure.Reason.empty());

    Write(mRoot / "language.ini", "Klingon");
    EXPECT_FALSE(Load());
    // Once language.ini is read, the failure moves on to the named file, the root plus the name
    // plus .lng.
    EXPECT_EQ(mFailure.Path, (mRoot / "Klingon.lng").string());
}

TEST_F(LanguageTableTest, LanguageNameMustBeAPlainFileName) {
    // A complete language file outside the install folder must not be reached.
    Write(mTop / "outside.lng", Records(1000));
    fs::create_directories(mRoot / "sub");
    Write(mRoot / "sub" / "x.lng", Records(1000));
    // Each of these names holds a separator or is . or ..; every one fails the load and leaves
    // Entry(1) empty.
    for (const char* name : {"../outside", "sub/x", "sub\\x", ".", ".."}) {
        Write(mRoot / "language.ini", std::string("\"") + name + "\"");
        EXPECT_FALSE(Load()) << name;
        EXPECT_EQ(mTable.Entry(1), "") << name;
    }
}

// The host's files keep each text at its own record; a name that moved
// would show the text of another entry.
TEST(LanguageEntries, KeepTheHostsRecordNumbers) {
    struct Pin {
        const char* Name;
        int Entry;
        int Record;
    };
    const Pin pins[] = {
        {"ExitCaption", orbelin::kEntryExitCaption, 13},
        {"ListingCaption", orbelin::kEntryListingCaption, 160},
        {"StartupFailureText", orbelin::kEntryStartupFailureText, 163},
        {"OffsetHeader", orbelin::kEntryOffsetHeader, 164},
        {"BytesHeader", orbelin::kEntryBytesHeader, 165},
        {"MnemonicHeader", orbelin::kEntryMnemonicHeader, 166},
        {"OperandsHeader", orbelin::kEntryOperandsHeader, 167},
        {"StartupFailureCaption", orbelin::kEntryStartupFailureCaption, 169},
        {"RangeMessageCaption", orbelin::kEntryRangeMessageCaption, 77},
        {"CancelCaption", orbelin::kEntryCancelCaption, 96},
        {"FewFilesCaption", orbelin::kEntryFewFilesCaption, 151},
        {"RangeMessageText", orbelin::kEntryRangeMessageText, 366},
        {"FromOffsetCaption", orbelin::kEntryFromOffsetCaption, 623},
        {"ToOffsetCaption", orbelin::kEntryToOffsetCaption, 625},
        {"PrinterCaption", orbelin::kEntryPrinterCaption, 651},
        {"MainWindowCaption", orbelin::kEntryMainWindowCaption, 900},
        {"BaseFileCaption", orbelin::kEntryBaseFileCaption, 901},
        {"FewFilesText", orbelin::kEntryFewFilesText, 902},
        {"OtherFileCaption", orbelin::kEntryOtherFileCaption, 903},
        {"SmartCaption", orbelin::kEntrySmartCaption, 904},
        {"CompareCaption", orbelin::kEntryCompareCaption, 905},
        {"ReverseCaption", orbelin::kEntryReverseCaption, 906},
        {"ResetCaption", orbelin::kEntryResetCaption, 907},
        {"ResultsWindowCaption", orbelin::kEntryResultsWindowCaption, 908},
    };
    // Entry equals record, so Entry(kEntry...) reads the text the host keeps at that record.
    for (const Pin& pin : pins) EXPECT_EQ(pin.Entry, pin.Record) << pin.Name;
}

}  // namespace

}  // namespace orbelin::test
