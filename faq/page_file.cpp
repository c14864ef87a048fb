#include "page_file.h"

#include <string_view>
#include <vector>

#include "file_bytes.h"
#include "layout_cost.h"

namespace faq {

PageLoad ReadPageFile(const std::string& path, RtfDocument& document) {
    PageLoad load;
    document = {};
    std::vector<std::uint8_t> bytes;
    orbelin::FileFailure failure;
    if (!orbelin::ReadFileBytes(path, bytes, failure, kMaxPageFileBytes)) {
        load.File = std::move(failure);
        return load;
    }
    const std::string_view rtf(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The reader counts no more than the view does: what it refuses costs too much anyway.
    load.Reader = ParseRtf(rtf, document, kMaxPageLayoutCost);
    if (load.Reader == RtfError::None) load.Reader = CheckLayoutCost(document);
    if (load.Reader != RtfError::None) document = {};
    return load;
}

}  // namespace faq
