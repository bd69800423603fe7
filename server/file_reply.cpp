/*
 * Builds the HTTP reply for a shared file from its Range header. RangeOf decides whether the reply
 * is the whole file, one part of it or unsatisfiable. The reply carries the file with an offset
 * and a length instead of its bytes.
 */
#include "file_reply.h"

#include <string>
#include <utility>

#include "byte_range.h"

namespace kavra::server {

HttpReply FileReply(std::shared_ptr<const ServedFile> file, std::string contentType, std::string_view rangeHeader) {
    const std::uint64_t size = file->size();
    const ByteRange range = RangeOf(rangeHeader, size);
    HttpReply reply;
    reply.headers.emplace_back("Accept-Ranges", "bytes");
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
        reply.status = 416;
        // A 416 reply has no body and no content type.
        reply.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        return reply;
    }
    reply.contentType = std::move(contentType);
    reply.fileLength = size;
    if (range.kind == ByteRange::Kind::Part) {
        reply.status = 206;
        reply.fileOffset = range.first;
        // Example: range 0-99 of a 1000-byte file gives length 100 and Content-Range "bytes
        // 0-99/1000", since `last` is inclusive.
        reply.fileLength = range.last - range.first + 1;
        reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                        std::to_string(range.last) + "/" + std::to_string(size));
    }
    reply.file = std::move(file);
    return reply;
}

}  // namespace kavra::server
