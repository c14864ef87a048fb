#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "file_bytes.h"
#include "file_failure.h"

namespace compare {

// Measures a file without creating it; false with the system's reason when
// it cannot be opened or is not a regular file.
bool MeasureFile(const std::string& path, std::uint64_t& length, orbelin::FileFailure& failure);

// A read-only file walked forward through one fixed buffer, so memory stays
// the same whatever the file's size.
class FileStream {
public:
    static constexpr std::size_t kDefaultBufferSize = std::size_t{1} << 20;

    FileStream() = default;
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    bool Open(const std::string& path, orbelin::FileFailure& failure, std::size_t bufferSize = kDefaultBufferSize);
    void Close();

    std::uint64_t Length() const { return mFile.Length(); }

    // Bytes from pos onward that sit in the buffer (at least one while pos <
    // Length()); positions must not go backward past the buffer's start.
    // Null with failure set when the read fails or the file shrank.
    const std::uint8_t* At(std::uint64_t pos, std::size_t& available, orbelin::FileFailure& failure);

private:
    orbelin::ReadOnlyFile mFile;
    std::unique_ptr<std::uint8_t[]> mBuffer;
    std::size_t mBufferSize = 0;
    std::uint64_t mBufferStart = 0;
    std::size_t mBufferUsed = 0;
};

}  // namespace compare
