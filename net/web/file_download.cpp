/*
 * Downloads a URL into a file by writing to a temporary file beside the target and renaming it
 * over the target only after a complete reply with status 200 has been synced to disk, so a failed
 * or stopped download leaves the old file untouched. WriteBody and ReportProgress are libcurl
 * callbacks that share one Transfer record. CurlHandle and TemporaryFile release the handle, the
 * descriptor and the unfinished file on every return path. The library helpers map a number from 1
 * to kLibraryDownloads to a file name, to its URL under the site and to a folder one level above
 * the application folder.
 */
#include "net/web/file_download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "net/web/curl_common.h"
#include "records/file_system.h"

namespace kavra::web {

namespace {

struct Transfer {
    int fd = -1;
    // The failure and its errno are kept so DownloadFile reports the file error instead of curl's
    // plain write error.
    bool writeFailed = false;
    int writeErrno = 0;
    const DownloadProgress* progress = nullptr;
    const std::stop_token* stop = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
    const std::size_t total = size * count;
    std::size_t written = 0;
    // write may take only part of the chunk or be interrupted; the loop repeats until all is
    // written, and only EINTR is retried.
    while (written < total) {
        const ssize_t n = ::write(transfer->fd, data + written, total - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            transfer->writeFailed = true;
            transfer->writeErrno = errno;
            return 0;  // makes curl stop with a write error
        }
        written += static_cast<std::size_t>(n);
    }
    return total;
}

int ReportProgress(void* target, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(target);
    if (curl::StopRequested(transfer->stop)) return 1;
    // A total of 0 means the size is not known yet and is passed on as -1; returning 1 makes
    // libcurl abort.
    if (transfer->progress && *transfer->progress) (*transfer->progress)(received, total > 0 ? total : -1);
    return 0;
}

struct CurlHandle {
    CURL* curl;
    CurlHandle() : curl(curl_easy_init()) {}
    ~CurlHandle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

// Removes the temporary file unless the download was committed.
struct TemporaryFile {
    std::string path;
    int fd = -1;
    bool keep = false;
    ~TemporaryFile() {
        if (fd >= 0) ::close(fd);
        // The file is removed only if it was created and not committed.
        if (!keep && !path.empty()) ::unlink(path.c_str());
    }
};

}  // namespace

DownloadResult DownloadFile(const std::string& url, const std::string& targetPath, const DownloadOptions& options) {
    curl::InitOnce();
    namespace fs = std::filesystem;
    const fs::path target(targetPath);
    // A path ending in a separator has no file name to rename onto.
    if (target.filename().empty()) return {false, "no file name in " + targetPath};
    // The temporary name of a safe rewrite, which the game's start removes when a kill left it.
    TemporaryFile temporary;
    // mkstemp replaces the trailing X's with a unique name and writes into its argument, so a
    // writable copy is passed.
    temporary.path = targetPath + std::string(kTemporarySuffix) + std::string(kTemporaryRandomLength, 'X');
    std::unique_ptr<char[]> pattern(new char[temporary.path.size() + 1]);
    std::memcpy(pattern.get(), temporary.path.c_str(), temporary.path.size() + 1);
    temporary.fd = ::mkstemp(pattern.get());
    if (temporary.fd < 0) {
        // The path is cleared so the destructor removes nothing.
        temporary.path.clear();
        return {false, "cannot write in " + target.parent_path().string() + ": " + std::strerror(errno)};
    }
    temporary.path = pattern.get();

    CurlHandle handle;
    if (!handle.curl) return {false, "the download cannot start"};
    CURL* curl = handle.curl;
    Transfer transfer;
    transfer.fd = temporary.fd;
    transfer.progress = &options.progress;
    transfer.stop = &options.stop;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalMs);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ReportProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The write failure is checked first because curl reports it only as a write error; then a
    // stop, then any other curl error, and only a 200 reply is kept.
    if (transfer.writeFailed)
        return {false, std::string("cannot write the file: ") + std::strerror(transfer.writeErrno)};
    if (code == CURLE_ABORTED_BY_CALLBACK && curl::StopRequested(&options.stop)) return {false, "download stopped"};
    if (code != CURLE_OK) return {false, std::string("download failed: ") + curl_easy_strerror(code)};
    if (status != 200) return {false, "the server answered " + std::to_string(status)};

    // The bytes are on disk before the name points at them.
    if (::fsync(temporary.fd) != 0) return {false, std::string("cannot write the file: ") + std::strerror(errno)};
    ::close(temporary.fd);
    // The descriptor is already closed, so the destructor must not close it again.
    temporary.fd = -1;
    ::chmod(temporary.path.c_str(), 0644);
    if (::rename(temporary.path.c_str(), targetPath.c_str()) != 0)
        return {false, "cannot replace " + targetPath + ": " + std::strerror(errno)};
    // The download counts as committed only after the rename succeeded.
    temporary.keep = true;
    return {true, {}};
}

std::string LibraryFileName(int n) {
    static const char* const names[kLibraryDownloads] = {"ZuZCards06A.dll",   "ZuZCards06B.dll", "ZuZBackG03.dll",
                                                         "ZuZCalendar01.dll", "ZuZRadio.rad",    "ZuZRadio02.dll",
                                                         "ZuZCVoice3.dll",    "ZuZCards06C.dll", "ZuZCGraph1.dll"};
    // A number outside the table gives an empty name, which the callers treat as no such library.
    return n >= 1 && n <= kLibraryDownloads ? names[n - 1] : std::string();
}

std::string LibraryDownloadUrl(const std::string& siteUrl, int n) {
    const std::string name = LibraryFileName(n);
    if (name.empty()) return {};
    std::string site = siteUrl;
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site + "/downloads/cards/" + name;
}

std::string LibraryTargetFolder(const std::string& appFolder) {
    namespace fs = std::filesystem;
    fs::path folder = fs::absolute(fs::path(appFolder.empty() ? "." : appFolder)).lexically_normal();
    // For "/a/b/" the file name is empty, so "/a/b" is used and the result is "/a"; an empty app
    // folder means the current folder.
    if (folder.filename().empty()) folder = folder.parent_path();  // "…/Kavra/" names the same folder
    return folder.parent_path().string();
}

DownloadResult LibraryDownload(int n, const std::string& siteUrl, const std::string& appFolder,
                               const DownloadOptions& options) {
    const std::string name = LibraryFileName(n);
    if (name.empty()) return {false, "no library number " + std::to_string(n)};
    const std::string target = (std::filesystem::path(LibraryTargetFolder(appFolder)) / name).string();
    return DownloadFile(LibraryDownloadUrl(siteUrl, n), target, options);
}

}  // namespace kavra::web
