#include "file_bytes.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "language_table.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace orbelin::test {

namespace {

class SpecialFilesTest : public testing::Test {
protected:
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

    TempFolder mFolder{"special"};
    const fs::path& mTop = mFolder.Path();
};

// Every kind of path that is not a regular file is refused at once (a FIFO
// without a writer must not block the open) with a reason naming its kind.
TEST_F(SpecialFilesTest, OnlyRegularFilesAreRead) {
    const fs::path fifo = Fifo("fifo");
    const fs::path socket = Socket("socket");
    fs::create_directory(mTop / "folder");
    const struct {
        fs::path Path;
        const char* Reason;
    } cases[] = {
        {fifo, "Not a regular file (a FIFO)"},
        {socket, "Not a regular file (a socket)"},
        {"/dev/zero", "Not a regular file (a character device)"},
        {"/dev/null", "Not a regular file (a character device)"},
        {mTop / "folder", "Is a directory"},
        {mTop / "missing", "No such file or directory"},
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
    EXPECT_TRUE(fs::is_fifo(fifo));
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
}

}  // namespace

}  // namespace orbelin::test
