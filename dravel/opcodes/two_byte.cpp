#include "decoder.h"

namespace dravel {

void Decoder::DecodeTwoByte() {}

}  // namespace dravel
