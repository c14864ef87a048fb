#include "decoder.h"

namespace dravel {

void Decoder::DecodeRowC() {}

}  // namespace dravel
