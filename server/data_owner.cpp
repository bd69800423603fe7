/*
 * Runs operator commands with the file rights of a data folder's owner when root runs them on a
 * folder owned by another user. ForeignDataOwner decides whether that is needed. AsDataOwner forks
 * a child that switches its file-system user and group, regains the right to pass through
 * directories, runs the work and exits with its code, while the parent waits and returns that
 * code. CopyPrivately writes a copy beside the target, syncs it and renames it into place, so `to`
 * is either left as it was or replaced whole.
 */
#include "data_owner.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sys/fsuid.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace kavra::server {

namespace {

// Files this process makes from now on are the owner's, and it may write only what the owner may;
// but it may still pass through the folders above the data folder (systemd's /var/lib/private,
// closed to everyone but root), which changing the file-system user would otherwise take away.
bool BecomeOwnerOfFiles(const DataOwner& owner) {
    // Drops root's supplementary groups, so only the owner's group counts in file access checks.
    if (::setgroups(0, nullptr) != 0) return false;
    ::setfsgid(owner.gid);
    ::setfsuid(owner.uid);
    // setfsuid and setfsgid report no error and return the previous id; passing -1 changes nothing
    // and reads back the current one, which is the only way to confirm the switch.
    if (static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) != owner.uid ||
        static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1))) != owner.gid)
        return false;
    // Version 3 uses two 32-bit data words; CAP_DAC_READ_SEARCH is below 32, so it sits in word 0.
    // capset fails unless the bit is also in the permitted set.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct capabilities[2]{};
    if (::syscall(SYS_capget, &header, capabilities) != 0) return false;
    capabilities[0].effective |= 1u << CAP_DAC_READ_SEARCH;
    return ::syscall(SYS_capset, &header, capabilities) == 0;
}

}  // namespace

std::optional<DataOwner> ForeignDataOwner(const std::filesystem::path& data) {
    struct stat info{};
    // A non-root caller or a root-owned folder needs no switch, and a missing folder makes stat
    // fail.
    if (::geteuid() != 0 || ::stat(data.c_str(), &info) != 0 || info.st_uid == 0) return std::nullopt;
    return DataOwner{info.st_uid, info.st_gid};
}

int AsDataOwner(const std::filesystem::path& data, const std::function<int(const std::filesystem::path&)>& work) {
    const auto owner = ForeignDataOwner(data);
    if (!owner) return work(data);
    // Flushed before fork, so buffered output is not written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = ::fork();
    if (child < 0) {
        std::cerr << "kavra-server: cannot start the command: " << std::strerror(errno) << "\n";
        return 1;
    }
    if (child == 0) {
        if (!BecomeOwnerOfFiles(*owner)) {
            std::cerr << "kavra-server: cannot work as the owner of " << data.string() << ": " << std::strerror(errno)
                      << "\n";
            // _Exit skips static destructors and atexit handlers that belong to the parent's
            // state, and it does not flush streams, hence the explicit flushes before it.
            std::_Exit(1);
        }
        const int code = work(data);
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(code);
    }
    int status = 0;
    // Retries a wait that a signal interrupted.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal counts as exit code 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

std::string CopyPrivately(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::filesystem::path temporary = to.string() + ".part";
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return from.string() + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const std::string problem = temporary.string() + ": " + std::strerror(errno);
        ::close(in);
        return problem;
    }
    std::string problem;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        // A failed or short write stops the copy with a problem.
        if (n < 0 || ::write(out, buffer, static_cast<std::size_t>(n)) != n) {
            problem = to.string() + ": " + std::strerror(errno);
            break;
        }
    }
    // Synced before the rename, so the file that takes the name already has its contents on disk.
    if (problem.empty() && ::fsync(out) != 0) problem = to.string() + ": " + std::strerror(errno);
    ::close(in);
    ::close(out);
    if (problem.empty() && ::rename(temporary.c_str(), to.c_str()) != 0)
        problem = to.string() + ": " + std::strerror(errno);
    // On any failure the partial copy is removed and `to` is left untouched.
    if (!problem.empty()) ::unlink(temporary.c_str());
    return problem;
}

}  // namespace kavra::server
