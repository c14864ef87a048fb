#include "decoder.h"

namespace dravel {

void Decoder::DecodeRow0() {}

void Decoder::DecodeRow1() {}

void Decoder::DecodeRow2() {}

void Decoder::DecodeRow3() {}

}  // namespace dravel
