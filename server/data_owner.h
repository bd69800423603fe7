#pragma once
// The operator's commands (--add-news, --grant-points, --backup, --restore, --migrate-from) beside
// the packaged service. The service runs as a user of its own (systemd's DynamicUser), and a file
// that root made in its data folder (a database, its journal, a picture) is one the service can no
// longer write. So a command run as root on a data folder that belongs to another user does its
// work, in a process of its own, with that user's rights on files: what it makes is that user's,
// as what the service makes is. It may still pass through the folders above the data folder
// (systemd's /var/lib/private), which are closed to that user.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

namespace kavra::server {

struct DataOwner {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user to work as on `data`: its owner when this process runs as root and the folder belongs
// to someone else; nothing otherwise (or when the folder is not there yet).
std::optional<DataOwner> ForeignDataOwner(const std::filesystem::path& data);

// Runs `work` on `data`: here, or, for a foreign owner, in a child process with that owner's rights
// on files. `work` returns the exit code, which this returns (1 when the child could not take the
// owner's rights).
int AsDataOwner(const std::filesystem::path& data, const std::function<int(const std::filesystem::path&)>& work);

// Copies `from` to `to` readable by its owner only (0600): beside `to` first, synced, then renamed
// over it. Empty on success, else what went wrong.
std::string CopyPrivately(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace kavra::server
