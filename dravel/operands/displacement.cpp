#include "decoder.h"

namespace dravel {

void Decoder::InsertDisp8(std::int16_t) {}

void Decoder::InsertDisp32() {}

}  // namespace dravel
