#pragma once

#include <string>
#include <string_view>

#include "code_page.h"

namespace orbelin {

// Reads the comma-and-line fields of a hand-off file: spaces before a field
// are skipped; a field in double quotes runs to the next quote (commas and
// spaces inside belong to it); any other field runs to the next comma or line
// end (CR, LF or CR LF), which is consumed with it.
class FieldReader {
public:
    // Bytes in the code page; fields come out as UTF-8.
    explicit FieldReader(std::string bytes, const CodePage& codePage = CodePage::System());

    // False when the file holds no further field.
    bool Next(std::string& field);

private:
    void SkipDelimiter();

    std::string mBytes;
    std::size_t mPos = 0;
    const CodePage& mCodePage;
};

}  // namespace orbelin
