#include "decoder.h"

namespace dravel {

void Decoder::X87RegFormD8() {}

void Decoder::X87RegFormD9() {}

void Decoder::X87RegFormDA() {}

void Decoder::X87RegFormDB() {}

void Decoder::X87RegFormDC() {}

void Decoder::X87RegFormDD() {}

void Decoder::X87RegFormDE() {}

void Decoder::X87RegFormDF() {}

}  // namespace dravel
