#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decoder_state.h"
#include "file_failure.h"
#include "instruction_set.h"

namespace dravel {

// The disassembler: owns the one DecoderState; every procedure of the listing
// is a member working on it. The period instruction set.
class Decoder : public InstructionSet {
public:
    Decoder();

    DecoderState& State() override { return mState; }
    const DecoderState& State() const { return mState; }

    // Takes the file's bytes; resets nothing else.
    void SetFileData(std::vector<std::uint8_t> bytes);
    // Lists the file at path from now on, read windowSize bytes at a time as
    // the listing needs them; resets nothing else. False with the reason.
    bool OpenFile(const std::string& path, std::size_t windowSize, orbelin::FileFailure& failure);

    // Byte at 1-based position pos; 0 outside the data, whatever the distance.
    std::uint8_t ByteAt(std::int64_t pos) const { return mState.FileData.At(static_cast<std::uint64_t>(pos) - 1); }

    // ByteAt(pos) taken into the row with no end test: its digits go to
    // HexScratch and onto BytesText.
    std::uint8_t TakeDirectByte(std::int64_t pos);

    void FillRegisterTables();

    // Listing driver.
    void ListPage(std::int64_t start, RowSink& sink) override;
    // ListPage's steps with neither the row limit nor the 1000-byte window.
    void ListAll(std::int64_t start, RowSink& sink) override;
    TrialPage TryPage(std::int64_t start, std::int16_t rows) override;
    void NextPage(RowSink& sink) override;
    void FirstPage(RowSink& sink) override;
    // The row decoder of the opcode's high digit, as the driver calls it once
    // CurrentPos is on the opcode and its digits are in BytesText.
    void DecodeOpcode();

    // Byte fetch and operand-text helpers.
    void FetchBytes(std::int16_t high, std::int16_t low);
    // FetchBytes with CurrentPos moved skip bytes forward for the call, so the
    // bytes come after those already taken; CurrentPos is back afterwards.
    void FetchBytesAfter(std::int64_t skip, std::int16_t high, std::int16_t low);
    void ShortBranchTarget(std::int16_t& count);
    void NearBranchTarget();
    void DwordToPword();
    void QwordToDword();
    void SwapOperands();
    void CutAtComma();

    // Displacements, SIB and ModRM operands.
    void InsertDisp8(std::int16_t count);
    void InsertDisp32();
    void DecodeSib(std::string_view sizeKeyword);
    void DecodeModRm8();
    void DecodeModRm16();
    void DecodeModRmMmx();
    void DecodeModRm32();
    void DecodeModRm16R32();
    void DecodeModRmSreg();

    // Row decoders, one per high hex digit of the opcode byte.
    void DecodeRow0();
    void DecodeRow1();
    void DecodeRow2();
    void DecodeRow3();
    void DecodeRow4();
    void DecodeRow5();
    void DecodeRow6();
    void DecodeRow7();
    void DecodeRow8();
    void DecodeRow9();
    void DecodeRowA();
    void DecodeRowB();
    void DecodeRowC();
    void DecodeRowD();
    void DecodeRowE();
    void DecodeRowF();
    void DecodeTwoByte();

    // x87 register forms (opcode D8..DF with mod 11), given that second byte.
    void X87RegFormD8(std::uint8_t m);
    void X87RegFormD9(std::uint8_t m);
    void X87RegFormDA(std::uint8_t m);
    void X87RegFormDB(std::uint8_t m);
    void X87RegFormDC(std::uint8_t m);
    void X87RegFormDD(std::uint8_t m);
    void X87RegFormDE(std::uint8_t m);
    void X87RegFormDF(std::uint8_t m);

private:
    // ListPage's steps; rowCount stands for RowCount and rowLimit for
    // VisibleRows, so that a trial page can count apart from the page shown.
    template <bool kPaged>
    TrialPage RunListing(std::int64_t start, std::int64_t rowLimit, std::int64_t& rowCount, RowSink& sink);

    DecoderState mState;
};

}  // namespace dravel
