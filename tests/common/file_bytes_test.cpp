/*
 * Exercises the file reading functions and the loaders built on them. Each failure must fill
 * FileFailure with the exact path passed in and an exact reason. The special-file test also checks
 * each path's file type afterward, so a refused read may neither create, remove nor wait on it.
 * TempFolder and SpecialFile, from the test helpers, make the folders, FIFOs, sockets and devices
 * that each test reads.
 */
#include "file_bytes.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "language_table.h"
#include "platform_file.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace orbelin::test {

namespace {

// Going through u8string makes the bytes be taken as UTF-8, whatever narrow encoding
// std::filesystem uses for std::string on this system.
fs::path Utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

class SpecialFilesTest : public testing::Test {
protected:
    TempFolder mFolder{"special"};
    // A reference into mFolder, so mFolder must stay declared first: members are initialized in
    // declaration order.
    const fs::path& mTop = mFolder.Path();
};

// Every kind of path that is not a regular file is refused at once (a FIFO
// without a writer must not block the open) with a reason naming its kind.
TEST_F(SpecialFilesTest, OnlyRegularFilesAreRead) {
    const struct {
        SpecialKind Kind;
        const char* Reason;
    } kinds[] = {
        {SpecialKind::Fifo, "Not a regular file (a FIFO)"},
        {SpecialKind::Socket, "Not a regular file (a socket)"},
        {SpecialKind::Device, "Not a regular file (a character device)"},
        {SpecialKind::Folder, "Is a directory"},
    };
    std::vector<std::unique_ptr<SpecialFile>> made;
    std::vector<std::pair<std::string, std::string>> cases;
    for (const auto& kind : kinds) {
        // A non-empty text from SpecialKindMissing means the system cannot make that kind; the
        // kind is left out rather than failed.
        if (!SpecialKindMissing(kind.Kind).empty()) continue;
        // Using made.size() before the push numbers the names special0, special1 and so on; made
        // keeps each special file alive until the checks below are done.
        made.push_back(std::make_unique<SpecialFile>(kind.Kind, mTop / ("special" + std::to_string(made.size()))));
        ASSERT_TRUE(made.back()->Made()) << made.back()->Problem();
        cases.emplace_back(made.back()->Path(), kind.Reason);
    }
    for (const auto& other : SystemSpecialPaths()) cases.push_back(other);
    cases.emplace_back((mTop / "missing").string(), "No such file or directory");
    // A missing parent folder must give the same reason as a missing file.
    cases.emplace_back((mTop / "missing-folder" / "file").string(), "No such file or directory");
    for (const auto& [path, reason] : cases) {
        // The error_code overload keeps a missing path from throwing; its type is then not_found,
        // and it must stay so.
        std::error_code unknown;
        const fs::file_type before = fs::status(path, unknown).type();
        std::string text = "old";
        orbelin::FileFailure textFailure;
        EXPECT_FALSE(orbelin::ReadFileText(path, text, textFailure)) << path;
        EXPECT_EQ(textFailure.Path, path);
        EXPECT_EQ(textFailure.Reason, reason) << path;
        std::vector<std::uint8_t> bytes;
        orbelin::FileFailure bytesFailure;
        EXPECT_FALSE(orbelin::ReadFileBytes(path, bytes, bytesFailure)) << path;
        EXPECT_EQ(bytesFailure.Path, path);
        EXPECT_EQ(bytesFailure.Reason, reason) << path;
        // Refused, and left as it was.
        EXPECT_EQ(fs::status(path, unknown).type(), before) << path;
    }
    // Reading a missing path must not have created it.
    EXPECT_FALSE(fs::exists(mTop / "missing"));
}

TEST_F(SpecialFilesTest, RegularFilesReadWholeAndByRange) {
    const fs::path path = mTop / "data";
    std::ofstream(path, std::ios::binary) << std::string("0123456789");
    std::string text;
    orbelin::FileFailure failure;
    ASSERT_TRUE(orbelin::ReadFileText(path.string(), text, failure)) << failure.Reason;
    EXPECT_EQ(text, "0123456789");
    std::vector<std::uint8_t> bytes;
    // The last argument is a size limit: the 10-byte file checked against 9 fails with
    // kFileTooLarge and its path.
    EXPECT_FALSE(orbelin::ReadFileBytes(path.string(), bytes, failure, 9));
    EXPECT_EQ(failure.Path, path.string());
    EXPECT_EQ(failure.Reason, orbelin::kFileTooLarge);

    orbelin::ReadOnlyFile file;
    ASSERT_TRUE(file.Open(path.string(), failure)) << failure.Reason;
    EXPECT_EQ(file.Length(), 10u);
    char window[8] = {};
    std::size_t got = 0;
    // Eight bytes are asked for at offset 6 of ten. The call succeeds with got = 4, so a read cut
    // short by the end is no failure, and only got bytes are valid.
    ASSERT_TRUE(file.ReadAt(6, window, sizeof window, got, failure));
    EXPECT_EQ(std::string(window, got), "6789");
}

// The hand-off files go through the same open: a FIFO named language.ini or
// as the language file fails the load with its path instead of hanging.
TEST_F(SpecialFilesTest, HandOffFilesThatAreFifosFailTheLoad) {
    const fs::path root = mTop / "host";
    // Load takes the root; language.ini and the .lng file are looked for in the root itself, not
    // in DRV.
    fs::create_directories(root / "DRV");
    orbelin::LanguageTable table;
    orbelin::FileFailure failure;

    const SpecialFile ini(SpecialKind::Fifo, root / "language.ini");
    // A differing Path() means SpecialFile could not put the FIFO at the asked path on this
    // system.
    if (ini.Path() != (root / "language.ini").string()) {
        GTEST_SKIP() << "this system has no FIFO in a folder; a named pipe is refused in OnlyRegularFilesAreRead";
    }
    ASSERT_TRUE(ini.Made()) << ini.Problem();
    EXPECT_FALSE(table.Load(root.string(), failure));
    EXPECT_EQ(failure.Path, (root / "language.ini").string());
    EXPECT_EQ(failure.Reason, "Not a regular file (a FIFO)");

    fs::remove(root / "language.ini");
    // A regular language.ini naming English gets the load past the first open and on to
    // English.lng, the second file that must refuse a FIFO.
    std::ofstream(root / "language.ini") << "English";
    const SpecialFile language(SpecialKind::Fifo, root / "English.lng");
    ASSERT_TRUE(language.Made()) << language.Problem();
    EXPECT_FALSE(table.Load(root.string(), failure));
    EXPECT_EQ(failure.Path, (root / "English.lng").string());
    EXPECT_EQ(failure.Reason, "Not a regular file (a FIFO)");

    std::string field;
    const SpecialFile input(SpecialKind::Fifo, mTop / "input.txt");
    ASSERT_TRUE(input.Made()) << input.Problem();
    EXPECT_FALSE(orbelin::ReadFirstField((mTop / "input.txt").string(), field, failure));
    EXPECT_EQ(failure.Path, (mTop / "input.txt").string());
    EXPECT_EQ(failure.Reason, "Not a regular file (a FIFO)");
}

// Paths are UTF-8 whatever the system: names beyond ASCII (as a hand-off file
// in the host's code page gives them once read) and the system's separator.
TEST_F(SpecialFilesTest, PathsBeyondAsciiAreRead) {
    const struct {
        const char* Folder;
        const char* Name;
    } cases[] = {
        {"plain", "data.bin"},
        {"H\xC3\xB4te", "caf\xC3\xA9 \xE2\x82\xAC.bin"},
        {"\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", "\xCE\xB1, \xCE\xB2.bin"},
    };
    for (const auto& c : cases) {
        // JoinPath works on UTF-8 strings; creating the files through Utf8Path makes the bytes on
        // disk the same ones ReadFileText is given.
        const std::string folder = JoinPath(mTop.string(), c.Folder);
        const std::string path = JoinPath(folder, c.Name);
        fs::create_directory(Utf8Path(folder));
        std::ofstream(Utf8Path(path), std::ios::binary) << "bytes";
        std::string text;
        FileFailure failure;
        ASSERT_TRUE(ReadFileText(path, text, failure)) << path << ": " << failure.Reason;
        EXPECT_EQ(text, "bytes");
        // Joining as strings must match joining as paths, so JoinPath uses the same separator as
        // std::filesystem.
        EXPECT_EQ(Utf8Path(path), Utf8Path(folder) / Utf8Path(c.Name));
    }
}

#ifdef _WIN32
// The host may keep the file it handed over open for writing, write to it and
// delete it while it is open here.
TEST_F(SpecialFilesTest, FilesAreSharedWithTheHost) {
    const fs::path path = mTop / "shared.bin";
    std::ofstream(path, std::ios::binary) << "0123456789";
    // The host's handle shares read, write and delete. ReadOnlyFile::Open must in turn allow the
    // host's writing and deleting, or the open or the delete below fails.
    const HANDLE host = ::CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(host, INVALID_HANDLE_VALUE);
    ReadOnlyFile file;
    FileFailure failure;
    ASSERT_TRUE(file.Open(path.string(), failure)) << failure.Reason;
    EXPECT_EQ(file.Length(), 10u);

    DWORD written = 0;
    EXPECT_TRUE(::WriteFile(host, "AB", 2, &written, nullptr));
    char bytes[4] = {};
    std::size_t got = 0;
    ASSERT_TRUE(file.ReadAt(0, bytes, sizeof bytes, got, failure)) << failure.Reason;
    // The host wrote AB over the first two bytes after Open. ReadAt sees them, so it reads from
    // the file each time rather than from bytes taken at Open.
    EXPECT_EQ(std::string(bytes, got), "AB23");
    ::CloseHandle(host);
    EXPECT_TRUE(::DeleteFileW(path.wstring().c_str())) << ::GetLastError();
}
#endif

}  // namespace

}  // namespace orbelin::test
