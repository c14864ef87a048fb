/*
 * Walks a byte buffer one field at a time: Next skips spaces and cuts out a quoted or plain field,
 * SkipDelimiter consumes one comma or line end, and the raw bytes become UTF-8 through the
 * referenced CodePage, which must outlive the reader.
 */
#include "field_reader.h"

#include <utility>

namespace orbelin {

FieldReader::FieldReader(std::string bytes, const CodePage& codePage) : mBytes(std::move(bytes)), mCodePage(codePage) {}

// CR LF is consumed as one delimiter, so a Windows line end never yields an extra empty field.
void FieldReader::SkipDelimiter() {
    if (mPos >= mBytes.size()) return;
    const char c = mBytes[mPos];
    if (c == ',' || c == '\n') {
        ++mPos;
    } else if (c == '\r') {
        ++mPos;
        if (mPos < mBytes.size() && mBytes[mPos] == '\n') ++mPos;
    }
}

bool FieldReader::Next(std::string& field) {
    while (mPos < mBytes.size() && mBytes[mPos] == ' ') ++mPos;
    // Two adjacent commas yield an empty field, but a delimiter at the very end yields none, since
    // this check then finds no bytes.
    if (mPos >= mBytes.size()) return false;

    std::string_view raw;
    if (mBytes[mPos] == '"') {
        const std::size_t begin = mPos + 1;
        std::size_t end = mBytes.find('"', begin);
        if (end == std::string::npos) end = mBytes.size();
        raw = std::string_view(mBytes).substr(begin, end - begin);
        // For "a, b"x,c the field is a, b; the x is dropped, the comma is consumed, and the next
        // call gives c.
        mPos = end < mBytes.size() ? end + 1 : end;
        // Whatever stands between the closing quote and the delimiter is not part of any field.
        const std::size_t next = mBytes.find_first_of(",\r\n", mPos);
        mPos = next == std::string::npos ? mBytes.size() : next;
    } else {
        const std::size_t begin = mPos;
        std::size_t end = mBytes.find_first_of(",\r\n", begin);
        if (end == std::string::npos) end = mBytes.size();
        raw = std::string_view(mBytes).substr(begin, end - begin);
        mPos = end;
    }
    SkipDelimiter();
    field = mCodePage.ToUtf8(raw);
    return true;
}

}  // namespace orbelin
