#include "commands.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>

#include "backup.h"
#include "data_owner.h"
#include "grant_points.h"
#include "migration.h"
#include "services.h"
#include "store_factory.h"

namespace kavra::server {

namespace {

namespace fs = std::filesystem;

// Stores one news item in the data folder's database (or the --database); a running server reads
// it from there.
int AddNews(const fs::path& data, const std::string& database, const std::string& text) {
    const auto checked = CheckNewsText(text);
    if (!checked) {
        std::cerr << "kavra-server: the news text must be UTF-8 of 1 to " << kNewsTextBytes
                  << " bytes without control characters\n";
        return 2;
    }
    try {
        if (database.empty()) fs::create_directories(data);
        const auto store = OpenStore(data, database, StoreUse::Command);
        const auto latest = store->LatestNews(1);
        if (!latest.empty() && latest.front().number >= kMaxNewsNumber) {
            std::cerr << "kavra-server: the news numbers are used up\n";
            return 1;
        }
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char date[16];
        std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
        const std::int32_t number = store->AddNews(*checked, date);
        std::cout << "kavra-server: news item " << number << " added" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "kavra-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// A database file the command made for a moment, with the journal files SQLite may leave beside it.
void RemoveDatabaseFile(const fs::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ignored);
}

int Said(const std::string& problem, const std::string& done) {
    if (!problem.empty()) {
        std::cerr << "kavra-server: " << problem << "\n";
        return 1;
    }
    std::cout << "kavra-server: " << done << std::endl;
    return 0;
}

// A copy of the database made by the folder's owner beside it, and put in place by this process,
// which may write where the owner may not (root's backup folder). The copy is its owner's only.
int BackUp(const fs::path& data, const fs::path& file) {
    const fs::path database = kDatabaseFileName;
    if (!ForeignDataOwner(data)) return Said(BackUpDatabase(data / database, file), "backed up to " + file.string());
    const std::string made = ".backup-" + std::to_string(::getpid()) + ".db";
    const int code = AsDataOwner(data, [&](const fs::path& folder) {
        const std::string problem = BackUpDatabase(folder / database, folder / made);
        if (!problem.empty()) std::cerr << "kavra-server: " << problem << "\n";
        return problem.empty() ? 0 : 1;
    });
    std::string problem = code == 0 ? CopyPrivately(data / made, file) : "";
    RemoveDatabaseFile(data / made);
    if (code != 0) return code;
    return Said(problem, "backed up to " + file.string());
}

// The backup, readable perhaps by this process only, is handed to the folder's owner first.
int Restore(const fs::path& data, const fs::path& file) {
    const fs::path database = kDatabaseFileName;
    const auto owner = ForeignDataOwner(data);
    if (!owner) return Said(RestoreDatabase(file, data / database), "restored from " + file.string());
    const fs::path handed = data / (".restore-" + std::to_string(::getpid()) + ".db");
    std::string problem = CopyPrivately(file, handed);
    if (problem.empty() && ::chown(handed.c_str(), owner->uid, owner->gid) != 0)
        problem = handed.string() + ": cannot hand it to the folder's owner";
    int code = 1;
    if (problem.empty())
        code = AsDataOwner(data, [&](const fs::path& folder) {
            return Said(RestoreDatabase(folder / handed.filename(), folder / database), "restored from " + file.string());
        });
    else std::cerr << "kavra-server: " << problem << "\n";
    RemoveDatabaseFile(handed);
    return code;
}

}  // namespace

std::optional<int> RunCommand(const ServerOptions& o) {
    const int commands = int(o.news.has_value()) + int(o.grant.has_value()) + int(o.backupOrRestore.has_value()) +
                         int(o.migrateFrom.has_value());
    if (commands == 0) return std::nullopt;
    if (commands > 1) {
        std::cerr << "kavra-server: --add-news, --grant-points, --backup, --restore and --migrate-from are separate "
                     "commands\n";
        return 2;
    }
    const fs::path data = o.data;
    // With PostgreSQL these touch no file of the data folder: they run as whoever runs them, whom
    // the database lets in or not.
    const auto asOwner = [&](const std::function<int(const fs::path&)>& work) {
        return o.database.empty() ? AsDataOwner(data, work) : work(data);
    };
    if (o.news) return asOwner([&](const fs::path& folder) { return AddNews(folder, o.database, *o.news); });
    if (o.grant)
        return asOwner([&](const fs::path& folder) {
            return GrantPoints(folder.string(), o.database, o.grant->first, o.grant->second, std::cout, std::cerr);
        });
    if (o.migrateFrom) {
        if (o.database.empty()) {
            std::cerr << "kavra-server: --migrate-from needs the PostgreSQL --database to move into\n";
            return 2;
        }
        // The SQLite file is opened as its folder's owner would, so no journal file it leaves
        // is root's.
        return AsDataOwner(fs::path(*o.migrateFrom).parent_path(), [&](const fs::path&) {
            return MigrateToPostgres(*o.migrateFrom, o.database, std::cout, std::cerr);
        });
    }
    if (!o.database.empty()) {
        std::cerr << "kavra-server: back up a PostgreSQL database with pg_dump and restore it with pg_restore\n";
        return 2;
    }
    return o.backupOrRestore->first ? BackUp(data, o.backupOrRestore->second) : Restore(data, o.backupOrRestore->second);
}

}  // namespace kavra::server
