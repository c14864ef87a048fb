#include "decoder.h"

namespace dravel {

void Decoder::DecodeRow8() {}

}  // namespace dravel
