#include "code_page.h"

#include <cstdlib>

namespace orbelin {

const CodePage& CodePage::System() {
    static const CodePage kSystem = [] {
        const char* name = std::getenv("ORBELIN_CODEPAGE");
        if (name != nullptr && *name != '\0') {
            CodePage chosen(name);
            if (chosen.Valid()) return chosen;
        }
        return CodePage(DefaultName());
    }();
    return kSystem;
}

std::string CodePage::ToUtf8(std::string_view bytes) const {
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char b : bytes) text += mUtf8[b];
    return text;
}

}  // namespace orbelin
