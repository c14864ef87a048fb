#include "decoder.h"

namespace dravel {

void Decoder::DecodeRow9() {}

void Decoder::DecodeRowA() {}

void Decoder::DecodeRowB() {}

}  // namespace dravel
