// kavra-tool club FILE [--json]: the members of a club file with their hands, rating and place,
// and the top ten.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command_registry.h"
#include "records/club.h"
#include "records/file_system.h"
#include "records/text_lines.h"
#include "text_output.h"

namespace {

using namespace kavra;

// One occupied member slot. `place` is the slot number in the file, not a running count. `stored`
// keeps the columns as read. `hands` and `points` are the parsed numbers, or empty when a column
// does not read as one.
struct Member {
    int place = 0;
    MemberPlace stored;
    std::optional<long long> hands;
    std::optional<long long> points;
};

// One place of the top ten. `points` is parsed from the stored column, and is empty when that
// column does not read as a number.
struct TopTenEntry {
    int place = 0;
    TopTenPlace stored;
    std::optional<long long> points;
};

// An empty result means ParseDecimal rejected the column. Callers can then tell an unreadable
// column apart from a real zero and print null or the raw text for it.
std::optional<long long> Number(const std::string& column) {
    long long value = 0;
    if (!ParseDecimal(column, value, true)) return std::nullopt;
    return value;
}

// A JSON number only when the column holds one.
std::string JsonNumber(const std::optional<long long>& value) { return value ? std::to_string(*value) : "null"; }

// Takes one club path and an optional --json. Any other word starting with '-' (even a lone "-")
// is an unknown option, and a second path is a usage error.
int RunClub(const std::vector<std::string>& args) {
    std::string path;
    bool json = false;
    for (const std::string& arg : args) {
        if (arg == "--json") json = true;
        else if (!arg.empty() && arg[0] == '-') return tool::UsageError("club: unknown option '" + arg + "'");
        else if (path.empty()) path = arg;
        else return tool::UsageError("club: more than one club file");
    }
    if (path.empty()) return tool::UsageError("club: usage: club FILE [--json]");

    LocalFileSystem files;
    const auto contents = files.ReadFile(path);
    if (!contents) return tool::FileFault("club", path, "cannot read the file");
    const std::vector<std::string> lines = SplitLines(*contents);
    // The game refuses to start with a damaged club file; its numbers would mean nothing.
    const std::vector<std::string> faults = ClubFileFaults(lines);
    // Only the first fault is reported, and nothing is printed before the whole file has passed
    // the check.
    if (!faults.empty()) return tool::FileFault("club", path, faults.front());

    std::vector<Member> members;
    // Slot N is line N-1. Empty slots are skipped but keep their numbers: with slot 2 empty, the
    // next member still shows place 3.
    for (int slot = 1; slot <= kClubMembers; ++slot) {
        const std::string& line = lines[slot - 1];
        if (IsEmptyMemberPlace(line)) continue;
        Member member{slot, MemberPlaceOfLine(line), std::nullopt, std::nullopt};
        member.hands = Number(member.stored.deals);
        member.points = Number(member.stored.points);
        members.push_back(std::move(member));
    }
    std::vector<TopTenEntry> topTen;
    for (int place = 1; place <= kTopTenPlaces; ++place) {
        // Place p reads index kFirstTopTenLine + p - 2, so kFirstTopTenLine counts from 1. For
        // example, place 1 sits at index kFirstTopTenLine - 1.
        TopTenEntry entry{place, TopTenPlaceOfLine(lines[kFirstTopTenLine + place - 2]), std::nullopt};
        entry.points = Number(entry.stored.points);
        topTen.push_back(std::move(entry));
    }

    // The JSON is a single object on one line. A rating that PointDecimal cannot turn into a
    // decimal becomes null, as do unreadable hands and points.
    if (json) {
        std::cout << "{\"file\": " << tool::JsonString(path) << ", \"members\": [";
        for (std::size_t i = 0; i < members.size(); ++i) {
            const Member& m = members[i];
            std::cout << (i ? ", " : "") << "{\"place\": " << m.place
                      << ", \"name\": " << tool::JsonString(m.stored.name)
                      << ", \"rating\": " << tool::PointDecimal(m.stored.rating).value_or("null")
                      << ", \"hands\": " << JsonNumber(m.hands) << ", \"points\": " << JsonNumber(m.points) << "}";
        }
        std::cout << "], \"topTen\": [";
        for (std::size_t i = 0; i < topTen.size(); ++i) {
            const TopTenEntry& t = topTen[i];
            std::cout << (i ? ", " : "") << "{\"place\": " << t.place
                      << ", \"name\": " << tool::JsonString(t.stored.name) << ", \"points\": " << JsonNumber(t.points)
                      << "}";
        }
        std::cout << "]}\n";
        return tool::kExitOk;
    }

    // Unlike the JSON, the text tables never show null. A column that does not convert falls back
    // to its trimmed stored text.
    tool::TextTable memberTable;
    memberTable.heading = {"place", "name", "rating", "hands", "points"};
    memberTable.alignRight = {true, false, true, true, true};
    for (const Member& m : members)
        memberTable.rows.push_back({std::to_string(m.place), m.stored.name,
                                    tool::PointDecimal(m.stored.rating).value_or(TrimSpaces(m.stored.rating)),
                                    TrimSpaces(m.stored.deals), TrimSpaces(m.stored.points)});
    tool::TextTable topTable;
    topTable.heading = {"place", "name", "points"};
    topTable.alignRight = {true, false, true};
    for (const TopTenEntry& t : topTen)
        topTable.rows.push_back({std::to_string(t.place), t.stored.name, TrimSpaces(t.stored.points)});
    // An empty member list prints a single line, but the top ten table follows either way.
    if (members.empty()) std::cout << "members: none\n";
    else std::cout << "members: " << members.size() << '\n' << memberTable.Render();
    std::cout << "\ntop ten\n" << topTable.Render();
    return tool::kExitOk;
}

const tool::CommandRegistration kRegistration(
    "club", "club FILE [--json]  the members (place, hands, rating, points) and the top ten of a club file", RunClub);

}  // namespace
