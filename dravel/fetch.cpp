#include "decoder.h"

namespace dravel {

void Decoder::FetchBytes(std::int16_t, std::int16_t) {}

void Decoder::ShortBranchTarget(std::int16_t&) {}

void Decoder::NearBranchTarget() {}

void Decoder::DwordToPword() {}

void Decoder::QwordToDword() {}

void Decoder::SwapOperands() {}

void Decoder::CutAtComma() {}

}  // namespace dravel
