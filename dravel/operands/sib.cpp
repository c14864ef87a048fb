#include "decoder.h"

namespace dravel {

void Decoder::DecodeSib(std::string_view) {}

}  // namespace dravel
