#include "file_bytes.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "language_table.h"
#include "platform_file.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace orbelin::test {

namespace {

fs::path Utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

class SpecialFilesTest : public testing::Test {
protected:
#ifndef _WIN32
    fs::path Fifo(const std::string& name) {
        const fs::path path = mTop / name;
        EXPECT_TRUE(MakeFifo(path)) << std::strerror(errno);
        return path;
    }

    fs::path Socket(const std::string& name) {
        const fs::path path = mTop / name;
        EXPECT_TRUE(MakeSocketFile(path)) << std::strerror(errno);
        return path;
    }
#endif

    TempFolder mFolder{"special"};
    const fs::path& mTop = mFolder.Path();
};

// Every kind of path that is not a regular file is refused at once (a FIFO
// without a writer must not block the open) with a reason naming its kind.
TEST_F(SpecialFilesTest, OnlyRegularFilesAreRead) {
#ifdef _WIN32
    // A pipe server that never writes: reading would wait for ever.
    const NamedPipe pipe("orbelin-special-files");
    ASSERT_TRUE(pipe.Made());
#else
    const fs::path fifo = Fifo("fifo");
    const fs::path socket = Socket("socket");
#endif
    fs::create_directory(mTop / "folder");
    const struct {
        fs::path Path;
        const char* Reason;
    } cases[] = {
#ifdef _WIN32
        {pipe.Path(), "Not a regular file (a FIFO)"},
        {"NUL", "Not a regular file (a character device)"},
        {"\\\\.\\NUL", "Not a regular file (a character device)"},
        {"C:\\", "Is a directory"},
#else
        {fifo, "Not a regular file (a FIFO)"},
        {socket, "Not a regular file (a socket)"},
        {"/dev/zero", "Not a regular file (a character device)"},
        {"/dev/null", "Not a regular file (a character device)"},
#endif
        {mTop / "folder", "Is a directory"},
        {mTop / "missing", "No such file or directory"},
        {mTop / "missing-folder" / "file", "No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string text = "old";
        orbelin::FileFailure textFailure;
        EXPECT_FALSE(orbelin::ReadFileText(c.Path.string(), text, textFailure)) << c.Path;
        EXPECT_EQ(textFailure.Path, c.Path.string());
        EXPECT_EQ(textFailure.Reason, c.Reason) << c.Path;
        std::vector<std::uint8_t> bytes;
        orbelin::FileFailure bytesFailure;
        EXPECT_FALSE(orbelin::ReadFileBytes(c.Path.string(), bytes, bytesFailure)) << c.Path;
        EXPECT_EQ(bytesFailure.Path, c.Path.string());
        EXPECT_EQ(bytesFailure.Reason, c.Reason) << c.Path;
    }
    EXPECT_FALSE(fs::exists(mTop / "missing"));
#ifndef _WIN32
    EXPECT_TRUE(fs::is_fifo(fifo));
#endif
}

TEST_F(SpecialFilesTest, RegularFilesReadWholeAndByRange) {
    const fs::path path = mTop / "data";
    std::ofstream(path, std::ios::binary) << std::string("0123456789");
    std::string text;
    orbelin::FileFailure failure;
    ASSERT_TRUE(orbelin::ReadFileText(path.string(), text, failure)) << failure.Reason;
    EXPECT_EQ(text, "0123456789");
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(orbelin::ReadFileBytes(path.string(), bytes, failure, 9));
    EXPECT_EQ(failure.Path, path.string());
    EXPECT_EQ(failure.Reason, orbelin::kFileTooLarge);

    orbelin::ReadOnlyFile file;
    ASSERT_TRUE(file.Open(path.string(), failure)) << failure.Reason;
    EXPECT_EQ(file.Length(), 10u);
    char window[8] = {};
    std::size_t got = 0;
    ASSERT_TRUE(file.ReadAt(6, window, sizeof window, got, failure));
    EXPECT_EQ(std::string(window, got), "6789");
}

// The hand-off files go through the same open: a FIFO named language.ini or
// as the language file fails the load with its path instead of hanging.
TEST_F(SpecialFilesTest, HandOffFilesThatAreFifosFailTheLoad) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFO in a folder; a named pipe is refused in OnlyRegularFilesAreRead";
#else
    const fs::path root = mTop / "host";
    fs::create_directories(root / "DRV");
    orbelin::LanguageTable table;
    orbelin::FileFailure failure;

    Fifo("host/language.ini");
    EXPECT_FALSE(table.Load(root.string(), failure));
    EXPECT_EQ(failure.Path, (root / "language.ini").string());
    EXPECT_EQ(failure.Reason, "Not a regular file (a FIFO)");

    fs::remove(root / "language.ini");
    std::ofstream(root / "language.ini") << "English";
    Fifo("host/English.lng");
    EXPECT_FALSE(table.Load(root.string(), failure));
    EXPECT_EQ(failure.Path, (root / "English.lng").string());
    EXPECT_EQ(failure.Reason, "Not a regular file (a FIFO)");

    std::string field;
    Fifo("input.txt");
    EXPECT_FALSE(orbelin::ReadFirstField((mTop / "input.txt").string(), field, failure));
    EXPECT_EQ(failure.Path, (mTop / "input.txt").string());
    EXPECT_EQ(failure.Reason, "Not a regular file (a FIFO)");
#endif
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
        const std::string folder = JoinPath(mTop.string(), c.Folder);
        const std::string path = JoinPath(folder, c.Name);
        fs::create_directory(Utf8Path(folder));
        std::ofstream(Utf8Path(path), std::ios::binary) << "bytes";
        std::string text;
        FileFailure failure;
        ASSERT_TRUE(ReadFileText(path, text, failure)) << path << ": " << failure.Reason;
        EXPECT_EQ(text, "bytes");
        EXPECT_EQ(Utf8Path(path), Utf8Path(folder) / Utf8Path(c.Name));
    }
}

#ifdef _WIN32
// The host may keep the file it handed over open for writing, write to it and
// delete it while it is open here.
TEST_F(SpecialFilesTest, FilesAreSharedWithTheHost) {
    const fs::path path = mTop / "shared.bin";
    std::ofstream(path, std::ios::binary) << "0123456789";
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
    EXPECT_EQ(std::string(bytes, got), "AB23");
    ::CloseHandle(host);
    EXPECT_TRUE(::DeleteFileW(path.wstring().c_str())) << ::GetLastError();
}
#endif

}  // namespace

}  // namespace orbelin::test
