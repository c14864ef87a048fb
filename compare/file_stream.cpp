/*
 * Serves bytes from a read-only file through one reusable buffer. Open allocates the buffer, At
 * refills it from the requested position whenever that position lies outside the bytes held, and
 * Close frees it. MeasureFile opens a file only to read its length.
 */
#include "file_stream.h"

#include <algorithm>

namespace compare {

bool MeasureFile(const std::string& path, std::uint64_t& length, orbelin::FileFailure& failure) {
    orbelin::ReadOnlyFile file;
    if (!file.Open(path, failure)) return false;
    length = file.Length();
    return true;
}

FileStream::~FileStream() { Close(); }

bool FileStream::Open(const std::string& path, orbelin::FileFailure& failure, std::size_t bufferSize) {
    Close();
    if (!mFile.Open(path, failure, orbelin::ReadPattern::Sequential)) return false;
    // A size of 0 becomes 1, so At can always return at least one byte.
    mBufferSize = std::max<std::size_t>(bufferSize, 1);
    mBuffer = std::make_unique_for_overwrite<std::uint8_t[]>(mBufferSize);
    mBufferStart = 0;
    mBufferUsed = 0;
    return true;
}

void FileStream::Close() {
    mFile.Close();
    mBuffer.reset();
    mBufferUsed = 0;
}

const std::uint8_t* FileStream::At(std::uint64_t pos, std::size_t& available, orbelin::FileFailure& failure) {
    // A closed file has length 0.
    if (pos >= mFile.Length()) {
        failure = {mFile.Path(), "Read past the end of the file"};
        return nullptr;
    }
    // Refills when pos lies before the buffer or at or past its last held byte. With start 100 and
    // 50 bytes used, pos 150 refills from 150.
    if (pos < mBufferStart || pos - mBufferStart >= mBufferUsed) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(mBufferSize, mFile.Length() - pos));
        std::size_t got = 0;
        if (!mFile.ReadAt(pos, mBuffer.get(), want, got, failure)) return nullptr;
        if (got < want) {
            failure = {mFile.Path(), "The file became shorter while it was read"};
            return nullptr;
        }
        mBufferStart = pos;
        mBufferUsed = got;
    }
    const auto offset = static_cast<std::size_t>(pos - mBufferStart);
    available = mBufferUsed - offset;
    return mBuffer.get() + offset;
}

}  // namespace compare
