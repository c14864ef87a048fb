#include "decoder.h"

namespace dravel {

void Decoder::DecodeRowE() {}

void Decoder::DecodeRowF() {}

}  // namespace dravel
