#pragma once
// A real nginx on a free loopback port in front of a kavra-server, configured as the hosting guide
// says (the server under /svc/, X-Forwarded-For appended), with its files in a folder of its own.
// Started by the test and stopped when it goes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "free_port.h"
#include "raw_http.h"

extern char** environ;

namespace kavra::server::test_support {

inline bool NginxInstalled() { return std::filesystem::exists("/usr/sbin/nginx"); }
// nginx's stream module (Debian's libnginx-mod-stream), for the tables' TCP forward.
inline constexpr const char* kStreamModule = "/usr/lib/nginx/modules/ngx_stream_module.so";

class NginxProxy {
public:
    // Forwards http://127.0.0.1:port()/svc/ to 127.0.0.1:`upstreamPort`; with a `tableBase`, also
    // the ten table ports at `tableAddress` to the same ports at 127.0.0.1 as TCP streams, as the
    // guide's `stream` block does. Check started().
    NginxProxy(const std::filesystem::path& dir, int upstreamPort, int tableBase = 0,
               const std::string& tableAddress = {})
        : dir_(dir) {
        std::filesystem::create_directories(dir_);
        for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
            port_ = FreeLoopbackPort();
            WriteConfiguration(upstreamPort, tableBase, tableAddress);
            pid_ = Spawn();
            if (pid_ > 0 && !WaitListening()) Stop();
        }
    }
    ~NginxProxy() { Stop(); }
    NginxProxy(const NginxProxy&) = delete;
    NginxProxy& operator=(const NginxProxy&) = delete;

    bool started() const { return pid_ > 0; }
    int port() const { return port_; }
    std::string ErrorLog() const {
        std::ifstream in(dir_ / "error.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // One request through the proxy from `source` on a connection of its own.
    std::optional<RawReply> Ask(const std::string& request, const char* source = "127.0.0.1",
                                int timeoutMs = 5000) const {
        RawConnection connection;
        if (!connection.Connect(port_, source, timeoutMs) || !connection.Send(request, timeoutMs)) return std::nullopt;
        return connection.ReadReply(timeoutMs, request.starts_with("HEAD "));
    }
    std::string Post(const std::string& path, const std::string& body, const char* source = "127.0.0.1") const {
        const auto reply = Ask(PostRequest("/svc" + path, body), source);
        if (!reply) return "no reply";
        return reply->status == 200 ? reply->body : "status " + std::to_string(reply->status);
    }
    std::string Get(const std::string& path, const char* source = "127.0.0.1") const {
        const auto reply = Ask(GetRequest("/svc" + path), source);
        if (!reply) return "no reply";
        return reply->status == 200 ? reply->body : "status " + std::to_string(reply->status);
    }

private:
    void WriteConfiguration(int upstreamPort, int tableBase, const std::string& tableAddress) const {
        const std::string d = dir_.string();
        std::ofstream conf(dir_ / "nginx.conf");
        if (tableBase > 0) conf << "load_module " << kStreamModule << ";\n";
        // As root nginx would hand its workers to an unprivileged user who cannot write here.
        if (::geteuid() == 0) conf << "user root;\n";
        conf << "worker_processes 1;\npid " << d << "/nginx.pid;\nerror_log " << d << "/error.log;\n"
             << "events { worker_connections 512; }\nhttp {\n  access_log off;\n"
             << "  client_body_temp_path " << d << "/tmp-body;\n  proxy_temp_path " << d << "/tmp-proxy;\n"
             << "  fastcgi_temp_path " << d << "/tmp-fastcgi;\n  uwsgi_temp_path " << d << "/tmp-uwsgi;\n"
             << "  scgi_temp_path " << d << "/tmp-scgi;\n"
             << "  upstream kavra { server 127.0.0.1:" << upstreamPort << "; keepalive 16; }\n"
             << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    client_max_body_size 256k;\n"
             << "    location /svc/ {\n      proxy_pass http://kavra/;\n      proxy_http_version 1.1;\n"
             << "      proxy_set_header Connection \"\";\n"
             << "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
             << "      proxy_read_timeout 30s;\n    }\n  }\n}\n";
        if (tableBase > 0)
            conf << "stream {\n  server {\n    listen " << tableAddress << ":" << tableBase + 1 << "-" << tableBase + 10
                 << ";\n    proxy_pass 127.0.0.1:$server_port;\n    proxy_timeout 15m;\n  }\n}\n";
    }

    pid_t Spawn() const {
        const std::string conf = (dir_ / "nginx.conf").string(), prefix = dir_.string() + "/";
        const char* argv[] = {"/usr/sbin/nginx", "-c", conf.c_str(), "-p", prefix.c_str(), "-g", "daemon off;", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        const int rc =
            posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

    bool WaitListening() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // the port was taken, say
                pid_ = -1;
                return false;
            }
            RawConnection probe;
            if (probe.Connect(port_, "127.0.0.1", 200)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);  // nginx's fast stop; its workers go with the master
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) != pid_) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
    }

    std::filesystem::path dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace kavra::server::test_support
