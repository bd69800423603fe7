#pragma once
// A real FTP server (pyftpdlib) on a free 127.0.0.1 port for one test, with one user whose root
// is a given folder. Started as a child process; it ends when the helper is destroyed, and by
// itself when the test process dies (its standard input closes).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

extern char** environ;

namespace kavra::web::testing {

class LocalFtpServer {
public:
    // `python` and `script` come from the build (KAVRA_FTP_PYTHON, KAVRA_FTP_SERVER_SCRIPT).
    LocalFtpServer(const std::string& python, const std::string& script, const std::string& root,
                   const std::string& user, const std::string& password) {
        // Close-on-exec, so that no other child keeps the server alive; the copies made for the
        // server's own standard input and output are inherited.
        int toChild[2], fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0) return;
        if (pipe2(fromChild, O_CLOEXEC) != 0) {
            close(toChild[0]), close(toChild[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        const char* argv[] = {python.c_str(), script.c_str(), root.c_str(), user.c_str(), password.c_str(), nullptr};
        const int rc = posix_spawn(&pid_, python.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        stdin_ = toChild[1];
        if (rc != 0) {
            pid_ = 0;
            problem_ = "cannot start " + python;
            close(fromChild[0]);
            return;
        }
        // The first line: the port, or "missing".
        std::string line;
        char c = 0;
        while (read(fromChild[0], &c, 1) == 1 && c != '\n') line += c;
        close(fromChild[0]);
        if (line == "missing") {
            missing_ = true;
            return;
        }
        try {
            port_ = std::stoi(line);
        } catch (...) {
            problem_ = "the FTP server did not start: '" + line + "'";
        }
    }
    ~LocalFtpServer() {
        if (stdin_ >= 0) close(stdin_);
        if (pid_ <= 0) return;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    // pyftpdlib is not installed: the tests skip with this said.
    bool missing() const { return missing_; }
    static constexpr const char* kMissing =
        "pyftpdlib is not installed (Debian package python3-pyftpdlib, see scripts/install-deps.sh)";
    int port() const { return port_; }
    const std::string& problem() const { return problem_; }

private:
    pid_t pid_ = 0;
    int stdin_ = -1;
    int port_ = 0;
    bool missing_ = false;
    std::string problem_;
};

}  // namespace kavra::web::testing
