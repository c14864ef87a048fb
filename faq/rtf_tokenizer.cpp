/*
 * Splits RTF bytes into tokens: group braces, control words with their numeric parameter,
 * hex-escaped and literal bytes, control symbols, runs of plain text and \bin data. Scan reads one
 * token and hands the word after a backslash to ScanWord. Next wraps Scan to drop the tokens still
 * counted in mFallbackLeft, and SkipGroup jumps to the brace that closes the current group. Text
 * and binary tokens are string_view slices of the input, so the input must outlive them.
 */
#include "rtf_tokenizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "hex_text.h"

namespace faq {

using orbelin::HexDigitValue;

namespace {

// A word of more than 32 letters, or a parameter of more than 10 digits, fails with
// BadControlWord; ten digits still fit in a long long before the clamp to int.
constexpr int kMaxWordLetters = 32;
constexpr int kMaxParamDigits = 10;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes that go straight into the text in a run of plain characters; a
// table, as runs of picture digits reach hundreds of megabytes.
constexpr std::array<bool, 256> kPlainTextBytes = [] {
    std::array<bool, 256> plain{};
    // Bytes from 0x20 up, except braces and backslash, count as text; bytes below 0x20 fall
    // through to single-byte tokens.
    for (int c = 0x20; c < 256; ++c) plain[static_cast<std::size_t>(c)] = c != '{' && c != '}' && c != '\\';
    return plain;
}();

bool IsPlainTextByte(unsigned char c) { return kPlainTextBytes[c]; }

// Where the first brace or backslash at or after from is; the size when there
// is none. A block at a time, so that the three searches share the cache.
std::size_t FindGroupByte(std::string_view in, std::size_t from) {
    constexpr std::size_t kBlock = 16 * 1024;
    while (from < in.size()) {
        const char* start = in.data() + from;
        const char* end = start + std::min(kBlock, in.size() - from);
        const char* found = end;
        // Each hit narrows the range the following searches cover, so none of them scans past the
        // earliest match found so far.
        for (const char c : {'}', '{', '\\'}) {
            if (const void* at = std::memchr(start, c, static_cast<std::size_t>(found - start)))
                found = static_cast<const char*>(at);
        }
        if (found != end) return static_cast<std::size_t>(found - in.data());
        from += static_cast<std::size_t>(end - start);
    }
    return in.size();
}

}  // namespace

RtfError RtfTokenizer::Next(RtfToken& token) {
    for (;;) {
        if (const RtfError error = Scan(token); error != RtfError::None) return error;
        // Text tokens use up mFallbackLeft one byte at a time; every other token uses one.
        if (mFallbackLeft == 0) return RtfError::None;
        switch (token.Kind) {
            case RtfTokenKind::End: return RtfError::None;
            case RtfTokenKind::GroupOpen:
            // A group boundary ends the dropping and is returned, so skipping never crosses into
            // or out of a group.
            case RtfTokenKind::GroupClose: mFallbackLeft = 0; return RtfError::None;
            case RtfTokenKind::Text: {
                // With 2 left and text "abc", "ab" is dropped and "c" returned with the count at
                // 0; with text "a", the whole token goes and the loop reads on with 1 left.
                const auto skip = std::min<std::size_t>(static_cast<std::size_t>(mFallbackLeft), token.Text.size());
                token.Text.remove_prefix(skip);
                mFallbackLeft -= static_cast<int>(skip);
                if (!token.Text.empty()) return RtfError::None;
                break;
            }
            default: --mFallbackLeft; break;
        }
    }
}

// Stops on the '}' that closes the group being skipped without consuming it, so the caller's next
// Scan returns that close; room caps how deep groups inside it may nest.
RtfError RtfTokenizer::SkipGroup(std::size_t room) {
    std::size_t depth = 0;
    for (;;) {
        mPos = FindGroupByte(mIn, mPos);
        if (mPos >= mIn.size()) return RtfError::Truncated;
        switch (mIn[mPos]) {
            case '}':
                if (depth == 0) return RtfError::None;
                --depth;
                ++mPos;
                break;
            case '{':
                if (depth >= room) return RtfError::TooDeep;
                ++depth;
                ++mPos;
                break;
            // A backslash goes through Scan so that escaped braces and \bin data, which may hold
            // braces, never change the depth.
            default: {
                RtfToken token;
                if (const RtfError error = Scan(token); error != RtfError::None) return error;
                break;
            }
        }
    }
}

RtfError RtfTokenizer::Scan(RtfToken& token) {
    token = RtfToken{};
    while (mPos < mIn.size() && (mIn[mPos] == '\r' || mIn[mPos] == '\n')) ++mPos;
    // At the end of the input the token stays as reset above.
    if (mPos >= mIn.size()) return RtfError::None;
    const auto c = static_cast<unsigned char>(mIn[mPos]);
    if (c == '{' || c == '}') {
        ++mPos;
        token.Kind = c == '{' ? RtfTokenKind::GroupOpen : RtfTokenKind::GroupClose;
        return RtfError::None;
    }
    if (c == '\\') {
        if (++mPos >= mIn.size()) return RtfError::Truncated;
        const char next = mIn[mPos];
        if (IsLetter(next)) return ScanWord(token);
        ++mPos;
        if (next == '\'') {
            if (mIn.size() - mPos < 2) return RtfError::Truncated;
            const int high = HexDigitValue(mIn[mPos]);
            const int low = HexDigitValue(mIn[mPos + 1]);
            if (high < 0 || low < 0) return RtfError::BadEscape;
            mPos += 2;
            token.Kind = RtfTokenKind::Byte;
            token.Byte = static_cast<unsigned char>(high * 16 + low);
            token.Escaped = true;
            return RtfError::None;
        }
        // \\, \{ and \} stand for the literal character; any other non-letter after a backslash is
        // a control symbol, its character kept in Byte.
        token.Kind = next == '\\' || next == '{' || next == '}' ? RtfTokenKind::Byte : RtfTokenKind::Symbol;
        token.Byte = static_cast<unsigned char>(next);
        return RtfError::None;
    }
    if (IsPlainTextByte(c)) {
        const std::size_t start = mPos;
        const auto* data = reinterpret_cast<const unsigned char*>(mIn.data());
        const std::size_t size = mIn.size();
        std::size_t pos = mPos;
        while (pos < size && kPlainTextBytes[data[pos]]) ++pos;
        mPos = pos;
        token.Kind = RtfTokenKind::Text;
        token.Text = mIn.substr(start, mPos - start);
        return RtfError::None;
    }
    // A lone byte below 0x20 other than CR or LF becomes a one-byte token.
    ++mPos;
    token.Kind = RtfTokenKind::Byte;
    token.Byte = c;
    return RtfError::None;
}

RtfError RtfTokenizer::ScanWord(RtfToken& token) {
    const std::size_t start = mPos;
    while (mPos < mIn.size() && IsLetter(mIn[mPos])) {
        if (++mPos - start > kMaxWordLetters) return RtfError::BadControlWord;
    }
    // A word needs a delimiter after it, so input that ends right after the letters is Truncated.
    if (mPos >= mIn.size()) return RtfError::Truncated;
    token.Kind = RtfTokenKind::ControlWord;
    token.Text = mIn.substr(start, mPos - start);

    bool negative = false;
    // A '-' is a sign only before a digit; otherwise it stays unread and ends the word like any
    // other delimiter.
    if (mIn[mPos] == '-') {
        if (mPos + 1 >= mIn.size()) return RtfError::Truncated;
        if (IsDigit(mIn[mPos + 1])) {
            negative = true;
            ++mPos;
        }
    }
    long long value = 0;
    if (IsDigit(mIn[mPos])) {
        token.HasParam = true;
        int digits = 0;
        while (mPos < mIn.size() && IsDigit(mIn[mPos])) {
            if (++digits > kMaxParamDigits) return RtfError::BadControlWord;
            value = value * 10 + (mIn[mPos] - '0');
            ++mPos;
        }
        if (mPos >= mIn.size()) return RtfError::Truncated;
    }
    if (negative) value = -value;
    // One space after the word is its delimiter and is consumed; any other delimiter is left for
    // the next Scan.
    if (mIn[mPos] == ' ') ++mPos;
    // A word with no digits gets 0. Out-of-range values saturate: "-2147483649" becomes INT32_MIN.
    token.Param = static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));

    if (token.Text == "bin") {
        // Raw bytes follow, braces and backslashes included.
        token.Kind = RtfTokenKind::Binary;
        // The count comes from the unclamped value; no parameter, or one not above zero, gives
        // empty binary data. "\bin3 a}b" yields the three bytes "a}b" and resumes after them.
        const long long count = token.HasParam ? value : 0;
        token.Text = {};
        if (count <= 0) return RtfError::None;
        // More data claimed than the input still holds is Truncated; count is positive here, so
        // the unsigned comparison is exact.
        if (static_cast<unsigned long long>(count) > mIn.size() - mPos) return RtfError::Truncated;
        token.Text = mIn.substr(mPos, static_cast<std::size_t>(count));
        mPos += static_cast<std::size_t>(count);
    }
    return RtfError::None;
}

}  // namespace faq
