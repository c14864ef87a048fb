#include "page_file.h"

#include <memory>
#include <string_view>

#include "file_bytes.h"
#include "layout_cost.h"
#include "platform_file.h"

namespace faq {

namespace {

// The file's bytes as long as it was when opened. The buffer is not cleared
// first: for a page of hundreds of megabytes that pass costs as much as
// reading the file from the cache.
bool ReadWhole(const std::string& path, std::unique_ptr<char[]>& bytes, std::size_t& size,
               orbelin::FileFailure& failure) {
    orbelin::ReadOnlyFile file;
    if (!file.Open(path, failure, orbelin::ReadPattern::Sequential)) return false;
    if (file.Length() > kMaxPageFileBytes) {
        failure = {path, orbelin::kFileTooLarge};
        return false;
    }
    bytes.reset(new char[static_cast<std::size_t>(file.Length())]);
    return file.ReadAt(0, bytes.get(), static_cast<std::size_t>(file.Length()), size, failure);
}

}  // namespace

RtfError ParsePage(std::string_view bytes, RtfDocument& document) {
    // The reader counts no more than the view does: what it refuses costs too much anyway.
    RtfError error = ParseRtf(bytes, document, kMaxPageLayoutCost);
    if (error == RtfError::None) error = CheckLayoutCost(document);
    if (error != RtfError::None) document = {};
    return error;
}

PageLoad ReadPageFile(const std::string& path, RtfDocument& document) {
    PageLoad load;
    document = {};
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    orbelin::FileFailure failure;
    if (!ReadWhole(path, bytes, size, failure)) {
        load.File = std::move(failure);
        return load;
    }
    load.Reader = ParsePage(std::string_view(bytes.get(), size), document);
    return load;
}

}  // namespace faq
