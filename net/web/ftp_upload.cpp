/*
 * Uploads a JPEG held in memory to an FTP folder through libcurl in one blocking session. The
 * bytes stream from memory through Read under a dot-prefixed ".part" name. After the transfer, an
 * RNFR/RNTO command pair renames that file to the nick's picture file. The scheme, the nick and a
 * non-empty picture are all checked before a libcurl handle exists. IsFileNick is shared with
 * FtpPictureUrl, so both agree on which nicks can name a file. The handle and the command list
 * belong to unique_ptrs with libcurl deleters and are freed on every return path.
 */
#include "net/web/ftp_upload.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "net/web/curl_common.h"
#include "net/web/transport.h"
#include "protocol/picture_address.h"
#include "protocol/web_body.h"

namespace kavra::web {

namespace {

// The upload source: offset counts the bytes already handed to libcurl, and afterwards shows
// whether the whole picture went out.
struct Reader {
    std::string_view data;
    std::size_t offset = 0;
};

// Copies at most size*count bytes, starting where the previous call stopped. With 10 bytes left
// and a 16-byte buffer it returns 10, then 0; returning 0 tells libcurl the upload is complete.
std::size_t Read(char* buffer, std::size_t size, std::size_t count, void* source) {
    auto* reader = static_cast<Reader*>(source);
    const std::size_t n = std::min(size * count, reader->data.size() - reader->offset);
    std::memcpy(buffer, reader->data.data() + reader->offset, n);
    reader->offset += n;
    return n;
}

// Accepts and drops any body the server sends, reporting every byte as taken, since a shorter
// count would make libcurl abort the transfer.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Refuses an empty nick, a leading dot (the prefix the temporary ".part" names use), control
// characters, DEL and both slashes.
bool IsFileNick(std::string_view nick) {
    if (nick.empty() || nick.front() == '.') return false;
    return std::none_of(nick.begin(), nick.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F || c == '/' || c == '\\';
    });
}

std::string Folder(const std::string& url) { return url.empty() || url.back() != '/' ? url + '/' : url; }

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

// Uses the same nick check as the upload, so an address is produced only for names the upload
// would accept.
std::string FtpPictureUrl(const std::string& folderUrl, const std::string& nick) {
    if (!IsFileNick(nick)) return {};
    return protocol::web::PictureAddress(Folder(folderUrl), nick);
}

bool UploadAccountPicture(const std::string& folderUrl, const std::string& user, const std::string& password,
                          const std::string& nick, std::string_view jpeg, std::string* error, const FtpLimits& limits) {
    if (folderUrl.rfind("ftp://", 0) != 0) {
        SetError(error, "not an ftp:// address");
        return false;
    }
    // No control character either: the rename commands carry the nick as it is.
    if (!IsFileNick(nick)) {
        SetError(error, "the nick cannot name a picture file");
        return false;
    }
    if (jpeg.empty()) {
        SetError(error, "no picture");
        return false;
    }
    curl::InitOnce();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        SetError(error, "libcurl cannot start");
        return false;
    }
    CURL* curl = handle.get();

    // Stored under a dot name first (the picture store serves no such name), then renamed over
    // the old picture in the same folder.
    const std::string partName = std::string(".").append(protocol::web::PictureFileName(nick)).append(".part");
    // Only the URL path is percent-encoded; the RNFR/RNTO commands below carry the raw file names
    // as text.
    const std::string partUrl = Folder(folderUrl) + protocol::web::PercentEncode(partName);
    // If either append fails, nothing is sent, and the error is reported as out of memory.
    std::unique_ptr<curl_slist, SlistDeleter> rename(curl_slist_append(nullptr, ("RNFR " + partName).c_str()));
    if (!rename || !curl_slist_append(rename.get(), ("RNTO " + protocol::web::PictureFileName(nick)).c_str())) {
        SetError(error, "out of memory");
        return false;
    }

    Reader reader{jpeg};
    // Zeroed so that an empty first byte means libcurl wrote no detail, and curl_easy_strerror is
    // used instead.
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, partUrl.c_str());
    // Limits libcurl to plain FTP, whatever scheme the folder address might otherwise lead to.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    if (!user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, Read);
    curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(jpeg.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    // Passive mode: the game opens every connection itself, which works from behind NAT.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, nullptr);
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
    // The post-transfer commands run only after the upload succeeded; a refused rename makes
    // perform return an error, so success covers both steps.
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, rename.get());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalMs);
    // Abandons the session once it stays below kStallBytesPerSecond for kStallSeconds.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl::AbortOnStop(curl, &limits.stop);
    // Keeps libcurl from using signals, which matters because the call runs on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) {
        SetError(error, message[0] ? message : curl_easy_strerror(rc));
        return false;
    }
    // Even when libcurl reports success, the upload counts only if Read handed over every byte of
    // the picture.
    if (reader.offset != jpeg.size()) {
        SetError(error, "the upload ended early");
        return false;
    }
    return true;
}

}  // namespace kavra::web
