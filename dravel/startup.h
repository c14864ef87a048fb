#pragma once

#include <string>

#include "decoder.h"
#include "language_table.h"

namespace dravel {

enum class StartupStep { Done, LanguageTable, InputFile, TargetFile };

// What the window does on every activation before it may list: fill the
// register tables, load the language table, read input.txt from the
// program's own folder and open the file it names. Stops at the first step
// that fails and returns it, with the path and reason in failure.
StartupStep LoadHandOff(const std::string& programDir, orbelin::LanguageTable& language, Decoder& decoder,
                        orbelin::FileFailure& failure);

}  // namespace dravel
