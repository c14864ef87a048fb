#include "startup.h"

#include "platform_file.h"

namespace dravel {

StartupStep LoadHandOff(const std::string& programDir, orbelin::LanguageTable& language, Decoder& decoder,
                        orbelin::FileFailure& failure) {
    decoder.FillRegisterTables();
    if (!language.Load(orbelin::InstallRoot(programDir), failure)) return StartupStep::LanguageTable;

    DecoderState& state = decoder.State();
    if (!orbelin::ReadFirstField(orbelin::JoinPath(programDir, "input.txt"), state.InputPath, failure)) {
        return StartupStep::InputFile;
    }
    // Opened afresh on every activation, so that the next page shows the file
    // as the host left it; its bytes are read as pages need them.
    if (!decoder.OpenFile(state.InputPath, kPageWindowSize, failure)) return StartupStep::TargetFile;
    return StartupStep::Done;
}

}  // namespace dravel
