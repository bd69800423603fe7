#pragma once
// The database the server tests run against. By default SQLite in the test's own folder. When the
// environment names a PostgreSQL cluster (KAVRA_TEST_POSTGRESQL: the file holding its address,
// written by tests/server/postgres_cluster.sh), each test gets a schema of its own in that cluster,
// dropped when the test ends; the same tests then run against the PostgreSQL store.
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/store_factory.h"
#ifdef KAVRA_WITH_POSTGRESQL
#include <pqxx/pqxx>
#endif

namespace kavra::server::testing {

// The cluster's address, or empty for a SQLite run.
inline std::string PostgresClusterAddress() {
    const char* file = std::getenv("KAVRA_TEST_POSTGRESQL");
    if (!file || !*file) return {};
    std::ifstream in(file);
    std::string address;
    std::getline(in, address);
    if (address.empty()) throw std::runtime_error(std::string("no PostgreSQL address in ") + file);
    return address;
}

inline bool UsingPostgres() { return !PostgresClusterAddress().empty(); }

class TestDatabase {
public:
    // `dir` is the test's folder: the SQLite file, and the pictures in either case.
    explicit TestDatabase(std::filesystem::path dir) : dir_(std::move(dir)) {
        const std::string cluster = PostgresClusterAddress();
        if (cluster.empty()) return;
        static std::atomic<int> counter{0};
        schema_ = "kavra_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        OnCluster("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_);
        url_ = cluster + (cluster.find('?') == std::string::npos ? "?" : "&") + "options=-c%20search_path%3D" + schema_;
    }
    ~TestDatabase() {
        if (schema_.empty()) return;
        try {
            OnCluster("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        } catch (const std::exception&) {}
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool postgres() const { return !url_.empty(); }
    // The PostgreSQL address with this test's schema, as --database takes it.
    const std::string& url() const { return url_; }
    std::filesystem::path sqliteFile() const { return dir_ / kDatabaseFileName; }

    std::unique_ptr<ServiceStore> Open(StoreUse use = StoreUse::Serving) const { return OpenStore(dir_, url_, use); }
    // What kavra-server needs besides --data to use this database.
    std::vector<std::string> ServerArguments() const {
        return postgres() ? std::vector<std::string>{"--database", url_} : std::vector<std::string>{};
    }

    // SQL as the operator would run it beside a running server: sqlite3 on the file, or psql on
    // the database. Throws when it fails.
    void OperatorSql(const std::string& sql) const {
        if (postgres()) {
#ifdef KAVRA_WITH_POSTGRESQL
            pqxx::connection connection(url_);
            pqxx::work transaction(connection);
            transaction.exec(sql);
            transaction.commit();
#endif
            return;
        }
        sqlite3* db = nullptr;
        if (sqlite3_open(sqliteFile().c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open the database");
        sqlite3_busy_timeout(db, 5000);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error("operator SQL failed: " + message);
    }

private:
    void OnCluster(const std::string& sql) const {
#ifdef KAVRA_WITH_POSTGRESQL
        pqxx::connection connection(PostgresClusterAddress());
        pqxx::nontransaction transaction(connection);
        transaction.exec(sql);
#else
        throw std::runtime_error("built without PostgreSQL: " + sql);
#endif
    }

    std::filesystem::path dir_;
    std::string schema_;
    std::string url_;
};

}  // namespace kavra::server::testing
