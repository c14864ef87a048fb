#pragma once

#include <array>
#include <string>
#include <string_view>

#include "file_failure.h"

namespace orbelin {

// The program's own folder less its last four characters: the host's folder,
// when the program sits in a three-character folder directly inside it.
std::string InstallRoot(std::string_view programDir);

// The host's texts in the current language: entries 1..1000 from the k-th
// record of the language file, whatever number the record carries.
struct LanguageTable {
    static constexpr int kEntries = 1000;

    std::array<std::string, kEntries + 1> LanguageLines;
    std::string LanguageName;

    // Reads language.ini and the language file under installRoot. A load
    // starts empty; a failed one returns false with the failing path and
    // reason, and keeps the entries it read before the failure.
    bool Load(std::string_view installRoot, FileFailure& failure);

    // Text of entry k; empty when k is out of range or never filled.
    const std::string& Entry(int k) const;
};

// First field of a hand-off file (language.ini, input.txt).
bool ReadFirstField(const std::string& path, std::string& field, FileFailure& failure);

}  // namespace orbelin
