#include "decoder.h"

namespace dravel {

void Decoder::DecodeRowD() {}

}  // namespace dravel
