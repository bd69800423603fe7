// The game's web jobs against services that misbehave on loopback: a server that accepts and never
// answers, answers slower than any limit, answers garbage or closes early. Every job ends within its
// request's limit with the answer its caller takes for "No Connect", and a download leaves no file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/web_services.h"
#include "net/web/curl_transport.h"
#include "net/web/transport.h"
#include "protocol/service_directory.h"
#include "tests/net/misbehaving_server.h"
#include "tests/records/records_fakes.h"
#include "tests/ui/job_testing.h"
#include "ui/jobs/background_job.h"

namespace kavra {
namespace {

using Way = test::MisbehavingServer::Way;

void EnsureApp() {
    static int argc = 1;
    static char name[] = "kavra_web_faults_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// Whether a job's answer is the failure its caller shows as "No Connect" (or as nothing at all).
struct Answer {
    const char* what;
    long limitMs = 0;
    bool done = false;
    bool failed = false;
    qint64 tookMs = 0;
};

// Jobs of every kind against one misbehaving server, started together.
class JobsAgainst {
public:
    JobsAgainst(Way way, const std::filesystem::path& folder) : way_(way), server_(way), folder_(folder) {
        fixture_.context.settings.StatisticsUrl = server_.Url("/stat");
        fixture_.context.settings.WorldTopTenUrl = server_.Url("/world");
        fixture_.context.settings.AddressEchoUrl = server_.Url("/get_ip.php");
        fixture_.context.settings.NewsUrl = server_.Url("/news/");
        clock_.start();
    }

    void StartAll() {
        WebServices services(fixture_.context);
        // The directory's caller reads the entries it finds; bytes without any change nothing.
        Start<std::optional<std::string>>(
            "directory", web::kReadTimeoutMs, WebServices::DirectoryJob(server_.Url("/d")),
            [](const auto& r) { return !r || !DirectoryEntry(*r, kDirectoryStatistics); });
        Start<bool>("launch report", web::kReadTimeoutMs, services.LaunchReportJob(), [](bool r) { return !r; });
        Start<std::optional<StatisticsFigures>>("statistics", web::kRequestLimitMs, services.StatisticsJob(),
                                                [](const auto& r) { return !r.has_value(); });
        Start<std::optional<BoardReading>>("world board", web::kReadTimeoutMs, services.BoardJob(3, {"Nick", "pw"}),
                                           [](const auto& r) { return !r.has_value(); });
        Start<std::string>("own address", web::kRequestLimitMs, services.PublicAddressJob(),
                           [](const std::string& r) { return r.empty(); });
        Start<int>("news", web::kReadTimeoutMs, services.NewsJob(), [](int r) { return r == 0; });
        // A whole answer of garbage is a whole file, which the library's own check refuses later.
        if (way_ != Way::kGarbageBody) {
            Start<bool>(
                "download", web::kStallSeconds * 1000,
                WebServices::DownloadJob(server_.Url("/ZuZRadio.rad"), (folder_ / "ZuZRadio.rad").string(), 30000),
                [](bool r) { return !r; });
        }
    }
    bool AllDone() const {
        for (const auto& a : answers_)
            if (!a->done) return false;
        return true;
    }
    const std::vector<std::unique_ptr<Answer>>& answers() const { return answers_; }

private:
    template <typename Result, typename Check>
    void Start(const char* what, long limitMs, Job<Result> job, Check failed) {
        answers_.push_back(std::make_unique<Answer>(Answer{what, limitMs}));
        Answer* answer = answers_.back().get();
        RunInBackground<Result>(&receiver_, std::move(job), [this, answer, failed](Result r) {
            answer->done = true;
            answer->failed = failed(r);
            answer->tookMs = clock_.elapsed();
        });
    }

    Way way_;
    test::MisbehavingServer server_;
    std::filesystem::path folder_;
    testing::RecordsFixture fixture_;
    QObject receiver_;
    QElapsedTimer clock_;
    std::vector<std::unique_ptr<Answer>> answers_;
};

TEST(WebFaults, EveryJobEndsWithinItsLimitAsNoConnect) {
    EnsureApp();
    WebServices::SetTransportFactory([](std::stop_token stop) { return std::make_unique<web::CurlTransport>(stop); });
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kavra-web-faults-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // A loaded machine (or the sanitizer build) may take this much longer than the limit itself.
    constexpr qint64 kSlackMs = 4000;
    struct Case {
        const char* what;
        Way way;
    };
    // The quick failures first, then the two that run into the limits, side by side.
    const std::vector<std::vector<Case>> rounds = {
        {{"garbage body", Way::kGarbageBody}, {"no HTTP at all", Way::kNotHttp}, {"closed early", Way::kCloseEarly}},
        {{"never answers", Way::kSilent}, {"answers one byte at a time", Way::kTrickle}},
    };
    for (const auto& round : rounds) {
        std::vector<std::unique_ptr<JobsAgainst>> servers;
        for (const Case& c : round) {
            servers.push_back(std::make_unique<JobsAgainst>(c.way, folder));
            servers.back()->StartAll();
        }
        ASSERT_TRUE(testing::WaitUntil(
            [&] {
                for (const auto& s : servers)
                    if (!s->AllDone()) return false;
                return true;
            },
            30000));
        for (std::size_t i = 0; i < round.size(); ++i) {
            for (const auto& a : servers[i]->answers()) {
                SCOPED_TRACE(std::string(round[i].what) + ", " + a->what);
                EXPECT_TRUE(a->failed);
                EXPECT_LE(a->tookMs, a->limitMs + kSlackMs);
            }
        }
        // Nothing of the download stays: no file under its name, no part of one beside it.
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kavra
