/*
 * Starts a program with posix_spawn, with its standard input read from /dev/null and its standard
 * output and error written over two files. ChildProcess keeps the process id and, once the process
 * has ended, its exit code. The waits poll through WaitFor, and the destructor kills and reaps the
 * process, so a failed test leaves no child behind.
 */
#pragma once
// A program the test starts, with its output in two files of the test's folder; killed when it
// goes. Every wait on it is bounded.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Declared here so that posix_spawn hands the child the test's own environment.
extern char** environ;

namespace kavra::server::test_support {

// True once `done` holds, false when `limit` passed first.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // The steady clock keeps the limit apart from changes to the wall clock. `done` is checked
    // before the first look at the time, so a condition already true counts even with a zero
    // limit.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ChildProcess {
public:
    ChildProcess(const std::string& exe, const std::vector<std::string>& args, const std::filesystem::path& out,
                 const std::filesystem::path& err)
        : out_(out), err_(err) {
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execve-style argument lists must end with a null pointer; the first entry is the program
        // itself.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // When the spawn fails, pid_ stays -1, so started() is false and Signal, Exited and Kill
        // do nothing.
        if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void Signal(int sig) const {
        if (pid_ > 0 && !exit_) ::kill(pid_, sig);
    }
    // The exit code once it has ended (128 + the signal when a signal ended it).
    std::optional<int> Exited() {
        // The code is cached because a process can be reaped by waitpid only once.
        if (exit_ || pid_ <= 0) return exit_;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_)
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exit_;
    }
    std::optional<int> WaitExit(std::chrono::milliseconds limit) {
        WaitFor([&] { return Exited().has_value(); }, limit);
        // The result of WaitFor is not used: a child still running after the limit gives an empty
        // optional here.
        return Exited();
    }
    void Kill() {
        if (pid_ <= 0 || Exited()) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exit_ = 128 + SIGKILL;
    }
    std::string out() const { return ReadWholeFile(out_); }
    std::string err() const { return ReadWholeFile(err_); }

private:
    pid_t pid_ = -1;
    std::optional<int> exit_;
    std::filesystem::path out_, err_;
};

}  // namespace kavra::server::test_support
