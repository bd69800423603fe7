#pragma once
// Whole-file downloads over HTTP into a folder: the optional libraries of the options dialog and
// the radio's station list. One blocking call; the game makes it on a worker thread.
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

#include "net/web/transport.h"

namespace kavra::web {

// Bytes received so far and the announced length (-1 while the server has not said).
using DownloadProgress = std::function<void(std::int64_t received, std::int64_t total)>;

struct DownloadResult {
    bool ok = false;
    std::string error;  // why it failed, in plain words, for the log and the message
};

// The whole of a download, connection included. A library of a few megabytes arrives well within
// this even on a slow line; the station list is a page of text.
inline constexpr long kLibraryDownloadLimitMs = 15 * 60 * 1000;
inline constexpr long kListDownloadLimitMs = 30 * 1000;

struct DownloadOptions {
    DownloadProgress progress;
    long totalMs = kLibraryDownloadLimitMs;
    // Once requested, the download ends within about a second and leaves no file.
    std::stop_token stop;
};

// Downloads `url` to `targetPath`. The body goes to a temporary file beside the target, which is
// renamed over the target only when the whole body arrived with a success status, so a broken
// connection, a full disk or an error page never leaves a partial or damaged file under the
// target's name. Connecting is bounded like every request; the transfer is given up when it
// stalls, and in any case once `options.totalMs` have passed.
DownloadResult DownloadFile(const std::string& url, const std::string& targetPath, const DownloadOptions& options = {});

// The optional libraries the download buttons fetch, buttons 1..9 in this order; empty outside.
inline constexpr int kLibraryDownloads = 9;
std::string LibraryFileName(int n);
// "<site>/downloads/cards/<file name>"; a trailing "/" of the site address is not doubled.
std::string LibraryDownloadUrl(const std::string& siteUrl, int n);
// The folder the libraries go to: the parent folder of the application folder.
std::string LibraryTargetFolder(const std::string& appFolder);

// LibraryDownload(n): downloads library n from the site into the parent of the application folder.
DownloadResult LibraryDownload(int n, const std::string& siteUrl, const std::string& appFolder,
                               const DownloadOptions& options = {});

}  // namespace kavra::web
