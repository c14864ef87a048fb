#include "decoder.h"

namespace dravel {

void Decoder::DecodeRow4() {}

void Decoder::DecodeRow5() {}

void Decoder::DecodeRow6() {}

void Decoder::DecodeRow7() {}

}  // namespace dravel
