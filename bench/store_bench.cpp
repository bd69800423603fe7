// The services' store measured in the process, without HTTP: world-result writes beside top-ten and
// own-place reads at a given table size, and logged-in players refreshing their account page
// through the services (password checks included). Reported, never asserted; run it by hand:
//
//   build/kavra-store-bench [--rows 1000000] [--seconds 10] [--writers 2] [--readers 2]
//                           [--players 200] [--accounts 10000] [--database postgresql://...]
//
// The table is filled with --rows results of distinct scores straight through SQL (the store's
// own triggers count them), then each phase runs for --seconds. With --database the store is the
// PostgreSQL one, in the schema the address names (it should be empty).
#include <sodium.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_fill.h"
#include "server/services.h"
#include "server/store_factory.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using kavra::server::ServiceStore;

constexpr int kCategory = 815;
constexpr const char* kPassword = "pw-bench";

struct Options {
    int rows = 1000000;
    int seconds = 10;
    int writers = 2;
    int readers = 2;
    int players = 200;
    int accounts = 10000;
    std::string database;
};

[[noreturn]] void Usage() {
    std::cerr << "usage: kavra-store-bench [--rows N] [--seconds S] [--writers N] [--readers N] [--players N]\n"
                 "                         [--accounts N] [--database postgresql://...]\n";
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    const auto number = [&](int& i, int low, int high) {
        if (i + 1 >= argc) Usage();
        char* end = nullptr;
        const long v = std::strtol(argv[++i], &end, 10);
        if (*end != '\0' || v < low || v > high) Usage();
        return static_cast<int>(v);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rows") o.rows = number(i, 0, 20000000);
        else if (arg == "--seconds") o.seconds = number(i, 1, 3600);
        else if (arg == "--writers") o.writers = number(i, 0, 64);
        else if (arg == "--readers") o.readers = number(i, 0, 64);
        else if (arg == "--players") o.players = number(i, 0, 5000);
        else if (arg == "--accounts") o.accounts = number(i, 0, 10000000);
        else if (arg == "--database" && i + 1 < argc) o.database = argv[++i];
        else Usage();
    }
    o.accounts = std::max(o.accounts, o.players);
    return o;
}

// Texts joined by appending (GCC 12 warns wrongly about chains of operator+ on std::string).
template <class... Parts>
std::string Join(const Parts&... parts) {
    std::string text;
    (text.append(parts), ...);
    return text;
}

// CPU seconds (user + system) the process has used so far.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Nearest-rank percentile in milliseconds, sorting the vector in place. For 200 samples and p = 99
// the rank is ceil(198) = 198, giving index 197. For 3 samples and p = 50 the rank is ceil(1.5) =
// 2, giving index 1. An empty vector gives 0.
double Percentile(std::vector<std::int64_t>& ns, double p) {
    if (ns.empty()) return 0;
    std::sort(ns.begin(), ns.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(ns.size())));
    return static_cast<double>(ns[std::min(ns.size(), std::max<std::size_t>(rank, 1)) - 1]) / 1e6;
}

// Takes the samples by value so the sort inside Percentile leaves the caller's vector alone. The
// max printed as back() is only the largest because Percentile has sorted it first. The rate is
// the sample count over the whole phase's seconds.
void Print(const char* label, std::vector<std::int64_t> ns, double seconds) {
    const double count = static_cast<double>(ns.size());
    const double p50 = Percentile(ns, 50), p99 = Percentile(ns, 99);
    std::printf("  %-22s %9.0f/s  p50 %7.3f  p99 %7.3f  max %8.3f ms\n", label, count / seconds, p50, p99,
                ns.empty() ? 0.0 : static_cast<double>(ns.back()) / 1e6);
}

// Threads time into their own local vectors and merge once, at the end, under the mutex, so the
// timed loop never takes a lock.
struct Samples {
    std::mutex mutex;
    std::vector<std::int64_t> ns;
    void Add(std::vector<std::int64_t>& local) {
        std::lock_guard lock(mutex);
        ns.insert(ns.end(), local.begin(), local.end());
    }
};

// Starts the threads and returns them unjoined, so the caller can start a second group against the
// same deadline before joining either. Each thread seeds its generator with t * 7919 + 1, so
// thread t draws the same sequence on every run. Only the step itself is timed. A step that throws
// ends the program through std::terminate, since the exception leaves a thread function.
template <class Step>
std::vector<std::thread> Run(int threads, Clock::time_point deadline, Samples& samples, Step step) {
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([=, &samples] {
            std::vector<std::int64_t> local;
            std::mt19937 random(static_cast<unsigned>(t * 7919 + 1));
            for (long i = 0; Clock::now() < deadline; ++i) {
                const auto start = Clock::now();
                step(t, i, random);
                local.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
            }
            samples.Add(local);
        });
    return running;
}

void WorldPhase(ServiceStore& store, const Options& o) {
    Samples writes, reads;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(o.seconds);
    // Writers store distinct nicks "w<t>x<i>" with scores drawn below rows * 10 + 1000. For
    // example, --rows 1000000 gives scores from 0 to 10000999.
    auto threads = Run(o.writers, deadline, writes, [&](int t, long i, std::mt19937& random) {
        const kavra::server::WorldRow row{
            .score = static_cast<std::int32_t>(random() % (static_cast<unsigned>(o.rows) * 10u + 1000u)),
            .nick = Join("w", std::to_string(t), "x", std::to_string(i)),
            .country = "LV",
            .city = "Riga",
            .r07 = "M",
            .r08 = "5.7f",
            .r09 = "",
            .r10 = ""};
        // The returned place must be at least 1 for the write to count as stored.
        if (store.AddWorldResult(kCategory, row) < 1) throw std::runtime_error("no place");
    });
    // Readers alternate by iteration. Even ones demand a top ten of exactly min(10, rows) rows;
    // odd ones ask the place around a filled nick "p<n>" with n below rows, and that reply is not
    // checked.
    auto readers = Run(o.readers, deadline, reads, [&](int, long i, std::mt19937& random) {
        if (i % 2 == 0) {
            if (store.WorldTopTen(kCategory).size() != std::min<std::size_t>(10, static_cast<std::size_t>(o.rows)))
                throw std::runtime_error("short top ten");
        } else {
            store.WorldAround(kCategory,
                              Join("p", std::to_string(random() % static_cast<unsigned>(std::max(o.rows, 1)))), "Riga");
        }
    });
    // Both groups are joined before the time is taken, so the reported seconds can run a little
    // past --seconds.
    for (auto& t : threads) t.join();
    for (auto& t : readers) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("world results at %d stored: %d writers, %d readers, %.1f s, CPU %.0f%% of one core\n", o.rows,
                o.writers, o.readers, seconds, 100.0 * (CpuSeconds() - cpu) / seconds);
    // Each group's line is printed only if that group had threads; a group with threads but no
    // samples prints zeros.
    if (o.writers > 0) Print("result writes", writes.ns, seconds);
    if (o.readers > 0) Print("top ten / own place", reads.ns, seconds);
}

// What the account window asks when it opens (pictures aside): the top ten, the own game record
// (with the password), the own place, the club's size, the own profile and the best player's.
void AccountPhase(kavra::server::Services& services, const Options& o) {
    // The players log in first, as the game does at start-up.
    {
        std::vector<std::thread> logins;
        for (int t = 0; t < o.players; ++t)
            logins.emplace_back([&services, t] {
                if (services.Account(Join("nick=u", std::to_string(t), "&pw=", kPassword, "&label0=0")).find('$') ==
                    std::string::npos)
                    throw std::runtime_error("log-in refused");
            });
        for (auto& t : logins) t.join();
    }
    Samples requests;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(o.seconds);
    std::atomic<long> failures{0};
    // Player t cycles through six requests by iteration: top ten, own record with password, place
    // for rating t % 1000, club size, own profile, and the profile of u0. A reply without '$' is
    // counted as failed, not thrown.
    auto threads = Run(o.players, deadline, requests, [&](int t, long i, std::mt19937&) {
        const std::string nick = Join("u", std::to_string(t));
        std::string reply;
        switch (i % 6) {
            case 0:
                reply = services.Account("egfmsschkon=0");
                break;
            case 1:
                reply = services.Account(Join("nick=", nick, "&pw=", kPassword, "&egfmsschbest=0"));
                break;
            case 2:
                reply = services.Account(Join("egfmsschrating=", std::to_string(t % 1000)));
                break;
            case 3:
                reply = services.Account("label1=0");
                break;
            case 4:
                reply = services.Account(Join("nick=", nick, "&labelinforead=0"));
                break;
            default:
                reply = services.Account("nick=u0&labelinforead=0");
                break;
        }
        if (reply.find('$') == std::string::npos) ++failures;
    });
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The CPU share is process CPU over wall time, so 200% means two cores busy on average.
    std::printf("account page: %d players, %d accounts, %.1f s, CPU %.0f%% of one core, %ld failed\n", o.players,
                o.accounts, seconds, 100.0 * (CpuSeconds() - cpu) / seconds, failures.load());
    Print("account requests", requests.ns, seconds);
}

}  // namespace

// sodium_init must succeed before crypto_pwhash_str is used.
int main(int argc, char** argv) {
    const Options o = ParseOptions(argc, argv);
    if (sodium_init() < 0) return 1;
    // The directory is named by process id and emptied first, so a leftover from an earlier run
    // with the same id cannot mix into the fill.
    const fs::path dir = fs::temp_directory_path() / ("kavra-store-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    try {
        const fs::path file = dir / "kavra-services.db";
        // One password hash is computed here and passed to FillDatabase for the accounts, so the
        // fill does not run the interactive-strength hash per account.
        char hash[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(hash, kPassword, std::strlen(kPassword), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            throw std::runtime_error("no hash");
        const auto fillStart = Clock::now();
        kavra::bench::FillDatabase(dir, o.database, {kCategory, o.rows, o.accounts}, hash);
        // The store is opened only after the fill, on the same directory and database address; an
        // empty address is reported as SQLite.
        std::unique_ptr<ServiceStore> store = kavra::server::OpenStore(dir, o.database);
        std::printf("filled %d results and %d accounts in %.1f s (%s)\n", o.rows, o.accounts,
                    std::chrono::duration<double>(Clock::now() - fillStart).count(),
                    o.database.empty() ? "SQLite" : "PostgreSQL");
        // Flushing before each long phase lets the fill line appear at once even when stdout is
        // piped.
        std::fflush(stdout);
        WorldPhase(*store, o);
        std::fflush(stdout);
        // Services are built only for the account phase; with --players 0 it is skipped.
        if (o.players > 0) {
            kavra::server::Services services(*store, "http://127.0.0.1");
            AccountPhase(services, o);
        }
    } catch (const std::exception& e) {
        std::cerr << "kavra-store-bench: " << e.what() << "\n";
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);
    return 0;
}
