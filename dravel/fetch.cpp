/*
 * Decoder steps that read the bytes after an opcode into text: each byte's hex goes onto BytesText
 * in file order and into OperandText back to front, and branch displacements become eight-digit
 * target offsets. Positions are 1-based, with CurrentPos holding the opcode's, so CurrentPos + 1
 * is the byte after it. A fetch that would pass the data's end leaves OperandText as a lone "!"
 * and FetchCount unchanged.
 */
#include <algorithm>

#include "decoder.h"
#include "hex_text.h"

namespace dravel {

namespace {

void SetHexScratchByte(std::string& scratch, std::uint8_t value) {
    scratch.clear();
    orbelin::AppendHexByte(scratch, value);
}

// Eight digits of the low 32 bits: a negative target shows as its two's complement.
void AssignHex32(std::string& out, std::int64_t value) {
    out.clear();
    orbelin::AppendHex32(out, static_cast<std::uint32_t>(value));
}

void ReplaceFirstLetter(std::string& text, std::string_view word, char letter) {
    const auto at = text.find(word);
    if (at != std::string::npos) text[at] = letter;
}

}  // namespace

std::uint8_t Decoder::TakeDirectByte(std::int64_t pos) {
    const std::uint8_t value = ByteAt(pos);
    SetHexScratchByte(mState.HexScratch, value);
    mState.BytesText.append(mState.HexScratch);
    return value;
}

void Decoder::FetchBytes(std::int16_t high, std::int16_t low) {
    DecoderState& s = mState;
    const int count = high + low;
    if (s.CurrentPos + count > static_cast<std::int64_t>(s.FileLength)) {
        s.OperandText.assign(1, '!');
        return;
    }
    if (count > 0) {
        // Each byte goes in front of the text, so the bytes read back to front with
        // ':' in front of byte number low; open the whole gap once and fill it.
        const bool colon = low > 0 && low <= count;
        // With high 2, low 2 and bytes 10 20 30 40 the gap is 9 wide and fills as "4030:2010",
        // while BytesText gains "10203040"; a low of 0 or past count gives no colon.
        const std::size_t width = 2 * static_cast<std::size_t>(count) + (colon ? 1 : 0);
        s.OperandText.insert(0, width, ' ');
        char* front = s.OperandText.data();
        std::size_t at = width;
        for (int i = 1; i <= count; ++i) {
            const std::uint8_t value = ByteAt(s.CurrentPos + i);
            orbelin::AppendHexByte(s.BytesText, value);
            at -= 2;
            orbelin::WriteHexByte(front + at, value);
            if (i == low) front[--at] = ':';
            if (i == count) SetHexScratchByte(s.HexScratch, value);
        }
    }
    // Added, not set, so successive fetches for one instruction accumulate.
    s.FetchCount += count;
}

void Decoder::FetchBytesAfter(std::int64_t skip, std::int16_t high, std::int16_t low) {
    mState.CurrentPos += skip;
    FetchBytes(high, low);
    mState.CurrentPos -= skip;
}

void Decoder::ShortBranchTarget(std::int16_t& count) {
    DecoderState& s = mState;
    if (s.CurrentPos + count > static_cast<std::int64_t>(s.FileLength)) {
        s.OperandText.assign(1, '!');
        return;
    }
    count = 1;
    const std::uint8_t value = TakeDirectByte(s.CurrentPos + 1);
    // The next instruction's 0-based offset plus the signed byte: an opcode at offset 10 has
    // CurrentPos 11, so byte FE gives 12 - 2 = 10, the branch itself.
    s.ByteValue = s.CurrentPos + 1 + static_cast<std::int8_t>(value);
    AssignHex32(s.HexScratch, s.ByteValue);
    s.OperandText.assign(s.HexScratch);
    s.OperandText.push_back(' ');
    s.FetchCount = count;
}

void Decoder::NearBranchTarget() {
    DecoderState& s = mState;
    // The leading hex digits, as far as they go; no digits read as 0.
    const std::uint32_t value = orbelin::ParseLeadingHex(s.OperandText).Value;
    // CurrentPos + FetchCount is the next instruction's 0-based offset: E8 at 100 (CurrentPos
    // 101), four bytes fetched and displacement 10 give 101 + 4 + 10 = 115.
    const std::int64_t target = s.CurrentPos + static_cast<std::int32_t>(value) + s.FetchCount;
    AssignHex32(s.OperandText, target);
}

void Decoder::DwordToPword() { ReplaceFirstLetter(mState.OperandText, "dword", 'p'); }

void Decoder::QwordToDword() { ReplaceFirstLetter(mState.OperandText, "qword", 'd'); }

void Decoder::SwapOperands() {
    std::string& text = mState.OperandText;
    const auto comma = text.find(',');
    if (comma == std::string::npos) return;
    // "before,after" -> "after" "before" "," -> "after" "," "before", in place.
    std::rotate(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(comma) + 1, text.end());
    // For "a,bc" the first rotate gives "bca,", and this one turns its trailing "a," into ",a",
    // leaving "bc,a".
    const auto afterLength = static_cast<std::ptrdiff_t>(text.size() - comma - 1);
    std::rotate(text.begin() + afterLength, text.end() - 1, text.end());
}

void Decoder::CutAtComma() {
    std::string& text = mState.OperandText;
    const auto comma = text.find(',');
    if (comma != std::string::npos) text.resize(comma);
}

}  // namespace dravel
