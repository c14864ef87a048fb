#include "page_file.h"

#include <string_view>
#include <vector>

#include "file_bytes.h"

namespace faq {

PageLoad ReadPageFile(const std::string& path, RtfDocument& document, std::size_t maxLayoutCost) {
    PageLoad load;
    document = {};
    std::vector<std::uint8_t> bytes;
    orbelin::FileFailure failure;
    if (!orbelin::ReadFileBytes(path, bytes, failure, kMaxPageFileBytes)) {
        load.File = std::move(failure);
        return load;
    }
    const std::string_view rtf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    load.Reader = ParseRtf(rtf, document, maxLayoutCost);
    return load;
}

}  // namespace faq
