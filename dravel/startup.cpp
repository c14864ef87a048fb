#include "startup.h"

#include <cstdint>
#include <vector>

#include "file_bytes.h"

namespace dravel {

namespace {

// Offsets are shown with eight hex digits.
constexpr std::uint64_t kMaxListedLength = 0xFFFFFFFFu;

}  // namespace

StartupStep LoadHandOff(const std::string& programDir, orbelin::LanguageTable& language, Decoder& decoder,
                        orbelin::LoadFailure& failure) {
    decoder.FillRegisterTables();
    if (!language.Load(orbelin::InstallRoot(programDir), failure)) return StartupStep::LanguageTable;

    DecoderState& state = decoder.State();
    if (!orbelin::ReadFirstField(programDir + "/input.txt", state.InputPath, failure)) {
        return StartupStep::InputFile;
    }
    std::vector<std::uint8_t> bytes;
    if (!orbelin::ReadFileBytes(state.InputPath, bytes, failure.Reason, kMaxListedLength)) {
        failure.Path = state.InputPath;
        if (failure.Reason == orbelin::kFileTooLarge) {
            failure.Reason = "the file is 4 GiB or larger, beyond what eight-digit offsets can show";
        }
        return StartupStep::TargetFile;
    }
    decoder.SetFileData(std::move(bytes));
    return StartupStep::Done;
}

}  // namespace dravel
