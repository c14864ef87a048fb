#include "decoder.h"

namespace dravel {

void Decoder::DecodeModRm8() {}

void Decoder::DecodeModRm16() {}

void Decoder::DecodeModRmMmx() {}

void Decoder::DecodeModRm32() {}

void Decoder::DecodeModRm16R32() {}

void Decoder::DecodeModRmSreg() {}

}  // namespace dravel
