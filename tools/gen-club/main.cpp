// Writes the club files that come with the installation: an empty club, a top ten to beat, the
// markers of this game and valid checksums.
#include <cstdio>
#include <string>
#include <vector>

#include "records/club.h"
#include "records/file_system.h"
#include "records/text_lines.h"

namespace {

struct TopTenEntry {
    const char* name;
    int points;
};

// Game points of a strong, a fair and a modest 50-deal game, so a new player has a ladder to climb.
constexpr TopTenEntry kLocalTopTen[] = {
    {"Vera Kastelova", 412}, {"Old Tom", 355},    {"Mila Horn", 298}, {"Jan Brabec", 240}, {"Lucky Lou", 187},
    {"Ada Quist", 144},      {"Pavel Dorn", 101}, {"Nina Sable", 66}, {"Rook", 35},        {"Newcomer", 10},
};
constexpr TopTenEntry kNetTopTen[] = {
    {"Table Fox", 260}, {"Iris Vane", 214}, {"Karel Mraz", 177}, {"Blue Jay", 140}, {"Dita Lenz", 109},
    {"Sam Oakes", 80},  {"Lena Roth", 55},  {"Hugo Pell", 33},   {"Tess", 15},      {"Guest", 5},
};

// Column 1 "0" keeps the interface language of the settings; columns 7..9 carry the installation
// identifier.
constexpr const char* kChecksumLineStart = "0#####k57#";

std::vector<std::string> ClubLines(const TopTenEntry (&topTen)[kavra::kTopTenPlaces]) {
    std::vector<std::string> lines(kavra::kClubMembers, kavra::kEmptyMemberLine);
    // Every name here is plain ASCII and fits, so a line is always built.
    for (const TopTenEntry& entry : topTen)
        lines.push_back(kavra::BuildTopTenLine(entry.name, entry.points).value_or(""));
    lines.push_back(kavra::PadRight(std::string{kavra::kClubMarkerByte, kavra::kClubMarkerSecond} + "Kavra", 28, '#'));
    lines.push_back(kChecksumLineStart);
    kavra::SealClubLines(lines);
    return lines;
}

bool Write(const std::string& path, std::vector<std::string> lines) {
    if (!kavra::ClubFileFaults(lines).empty()) return false;
    kavra::LocalFileSystem files;
    return files.ReplaceFile(path, kavra::JoinLines(lines));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen-club <Kavra.clb> <Kavra.net>\n");
        return 2;
    }
    if (!Write(argv[1], ClubLines(kLocalTopTen)) || !Write(argv[2], ClubLines(kNetTopTen))) {
        std::fprintf(stderr, "gen-club: cannot write the club files\n");
        return 1;
    }
    return 0;
}
