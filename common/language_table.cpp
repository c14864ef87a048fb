/*
 * Finds the host's language and loads its texts. Load reads the language name from language.ini,
 * then reads that name's .lng file under the same root. It copies the text of each of the first
 * 1000 two-field records into LanguageLines, and Entry hands them out by number.
 */
#include "language_table.h"

#include "field_reader.h"
#include "file_bytes.h"
#include "platform_file.h"

namespace orbelin {

namespace {

// Refuses ".", "..", either separator and NUL, so the name from language.ini can only name a file
// directly in the install root.
bool IsPlainFileName(std::string_view name) {
    return name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

const std::string kEmpty;

}  // namespace

std::string InstallRoot(std::string_view programDir) {
    // For "/opt/host/bin" (13 characters) this gives "/opt/host"; a folder shorter than four
    // characters gives an empty root.
    return std::string(programDir.substr(0, programDir.size() >= 4 ? programDir.size() - 4 : 0));
}

bool ReadFirstField(const std::string& path, std::string& field, FileFailure& failure) {
    std::string bytes;
    if (!ReadFileText(path, bytes, failure)) return false;
    FieldReader reader(std::move(bytes));
    if (!reader.Next(field)) {
        failure = {path, "the file holds no field"};
        return false;
    }
    return true;
}

bool LanguageTable::Load(std::string_view installRoot, FileFailure& failure) {
    const std::string root(installRoot);
    // A load starts empty: a failed reload must not show an earlier load's texts.
    for (std::string& line : LanguageLines) line.clear();
    LanguageName.clear();
    if (!ReadFirstField(JoinPath(root, "language.ini"), LanguageName, failure)) return false;

    const std::string path = JoinPath(root, LanguageName + ".lng");
    if (!IsPlainFileName(LanguageName)) {
        failure = {path, "the language name is not a plain file name"};
        return false;
    }
    std::string bytes;
    if (!ReadFileText(path, bytes, failure)) return false;
    FieldReader reader(std::move(bytes));
    std::string number;
    for (int k = 1; k <= kEntries; ++k) {
        // Each record is a number then a text; the number is read and dropped, so the k-th record
        // fills entry k.
        if (!reader.Next(number) || !reader.Next(LanguageLines[k])) {
            failure = {path,
                       "the language file ends before record " + std::to_string(k) + " of " + std::to_string(kEntries)};
            return false;
        }
    }
    return true;
}

// Entry 0 is never loaded, so it is empty as well; out-of-range numbers get a static empty string,
// so the reference stays valid.
const std::string& LanguageTable::Entry(int k) const { return k >= 0 && k <= kEntries ? LanguageLines[k] : kEmpty; }

}  // namespace orbelin
