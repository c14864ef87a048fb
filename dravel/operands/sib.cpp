#include "decoder.h"

namespace dravel {

namespace {

// Index texts by the SIB byte's high digit, for a low digit 0-7 and 8-15.
// Index 100 names no register, whatever the scale.
constexpr std::string_view kIndexTexts[16][2] = {
    /* 0 */ {"+eax]", "+ecx]"},     /* 1 */ {"+edx]", "+ebx]"},
    /* 2 */ {"]", "+ebp]"},         /* 3 */ {"+esi]", "+edi]"},
    /* 4 */ {"+eax*2]", "+ecx*2]"}, /* 5 */ {"+edx*2]", "+ebx*2]"},
    /* 6 */ {"]", "+ebp*2]"},       /* 7 */ {"+esi*2]", "+edi*2]"},
    /* 8 */ {"+eax*4]", "+ecx*4]"}, /* 9 */ {"+edx*4]", "+ebx*4]"},
    /* A */ {"]", "+ebp*4]"},       /* B */ {"+esi*4]", "+edi*4]"},
    /* C */ {"+eax*8]", "+ecx*8]"}, /* D */ {"+edx*8]", "+ebx*8]"},
    /* E */ {"]", "+ebp*8]"},       /* F */ {"+esi*8]", "+edi*8]"},
};

}  // namespace

void Decoder::DecodeSib(std::string_view sizeKeyword) {
    DecoderState& s = mState;
    ++s.FetchCount;
    const std::uint8_t value = TakeDirectByte(s.CurrentPos + 1);
    const int high = value >> 4;
    const int low = value & 15;
    s.ByteValue = high;
    const std::string_view index = kIndexTexts[high][low >= 8 ? 1 : 0];

    if (!s.DispFollows && (low == 5 || low == 13)) {
        // No base register: a 32-bit displacement after the SIB byte stands in its place.
        FetchBytesAfter(1, 4, 0);
        s.OperandText.insert(0, sizeKeyword);
        s.OperandText.append(index);
        return;
    }
    s.OperandText.assign(sizeKeyword);
    s.OperandText.append(s.Reg32Names[low]);
    s.OperandText.append(index);
}

}  // namespace dravel
