/*
 * MemoryFileSystem holds each file as a string in a map keyed by the exact path text. Tests both
 * seed and inspect that map directly, set its public switches before a call and read its counters
 * after it. RecordingUi collects what the code under test shows, FixedClock returns preset times,
 * and RecordsFixture builds one RecordsContext over all of them.
 */
#pragma once
// In-memory stand-ins for the services of the records, with switches to make them fail.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/clock.h"
#include "records/file_system.h"
#include "records/records_context.h"
#include "records/records_ui.h"

namespace kavra::testing {

class MemoryFileSystem : public FileSystem {
public:
    std::optional<std::string> ReadFile(const std::string& path) override {
        // Counted before the failure switch, so a read made to fail still shows; failingReads is
        // used up one per call, so 1 fails only the first read.
        ++reads;
        if (failingReads > 0) {
            --failingReads;
            return std::nullopt;
        }
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    }
    bool ReplaceFile(const std::string& path, std::string_view contents) override {
        ++writeAttempts;
        // writeAttempts also counts refused writes, which lets a test tell a skipped save (0
        // attempts) from a failed one.
        if (failWrites || readOnly.count(path)) return false;
        files[path] = std::string(contents);
        return true;
    }
    bool Exists(const std::string& path) override { return files.count(path) > 0; }
    bool IsReadOnly(const std::string& path) override { return readOnly.count(path) > 0; }
    bool CreateDirectories(const std::string& path) override {
        folders.insert(path);
        return !failWrites;
    }
    bool RenameWithoutReplacing(const std::string& from, const std::string& to) override {
        // Refuses a missing source and an existing target, so a move never overwrites.
        if (failWrites || !files.count(from) || files.count(to)) return false;
        files[to] = std::move(files[from]);
        files.erase(from);
        return true;
    }
    std::optional<std::int64_t> ModifiedTime(const std::string& path) override {
        if (!Exists(path)) return std::nullopt;
        return 1'700'000'000;
    }
    bool RemoveFile(const std::string& path) override {
        // When removal is blocked, success is reported only if the file was already absent.
        if (failWrites || readOnly.count(path)) return !files.count(path);
        files.erase(path);
        return true;
    }

    // Paths are not normalised: two spellings of one path are two different files.
    std::map<std::string, std::string> files;
    std::set<std::string> readOnly;
    std::set<std::string> folders;
    bool failWrites = false;
    int failingReads = 0;
    int reads = 0;
    int writeAttempts = 0;
};

class RecordingUi : public RecordsUi {
public:
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    void DeleteTemporaryMusicFile() override { ++musicFileDeletions; }

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    int musicFileDeletions = 0;
};

class FixedClock : public Clock {
public:
    LocalDateTime Now() const override { return now; }
    // The argument is ignored; now and fileTime differ, so a test can tell which one a date came
    // from.
    LocalDateTime FromFileTime(std::int64_t) const override { return fileTime; }

    LocalDateTime now{2026, 3, 7, 9, 5};
    LocalDateTime fileTime{2026, 3, 8, 10, 0};
};

// One context over the fakes, application folder "/app/".
struct RecordsFixture {
    MemoryFileSystem files;
    RecordingUi ui;
    Words words;
    FixedClock clock;
    // Declared last because it is built from references to the members above, which C++
    // initialises first, in declaration order.
    RecordsContext context{"/app", files, ui, words, clock};
};

}  // namespace kavra::testing
