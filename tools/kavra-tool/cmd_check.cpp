// kavra-tool check FILE: recognises a settings, club or history file and verifies it as the game
// would.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "command_registry.h"
#include "records/club.h"
#include "records/file_system.h"
#include "records/history.h"
#include "records/settings.h"
#include "records/text_lines.h"

namespace {

using namespace kavra;

enum class FileKind { Unknown, Settings, Club, History };

bool StartsWith(const std::string& line, const std::string& prefix) { return line.compare(0, prefix.size(), prefix) == 0; }

FileKind Recognise(const std::vector<std::string>& lines) {
    const std::string clubMarker{kClubMarkerByte, kClubMarkerSecond};
    for (const std::string& line : lines) {
        if (StartsWith(line, "$" + clubMarker)) return FileKind::History;
        if (StartsWith(line, clubMarker)) return FileKind::Club;
    }
    if (!lines.empty() && StartsWith(lines[0], "<#")) return FileKind::Settings;
    if (!lines.empty() && lines[0].size() >= kHistoryLineLength) return FileKind::History;
    if (!lines.empty() && lines[0].size() == kMemberLineLength) return FileKind::Club;
    return FileKind::Unknown;
}

int Report(const char* kind, const std::vector<std::string>& faults) {
    if (faults.empty()) {
        std::cout << "ok " << kind << '\n';
        return tool::kExitOk;
    }
    for (const std::string& fault : faults) std::cout << kind << ": " << fault << '\n';
    return tool::kExitFault;
}

int RunCheck(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') return tool::UsageError("check: usage: check FILE");
    LocalFileSystem files;
    const auto contents = files.ReadFile(args[0]);
    if (!contents) return tool::UsageError("check: cannot read '" + args[0] + "'");
    const std::vector<std::string> lines = SplitLines(*contents);
    switch (Recognise(lines)) {
        case FileKind::Settings: {
            Settings settings;
            std::vector<std::string> head(lines.begin(), lines.begin() + std::min<std::size_t>(lines.size(), kSettingsLineCount));
            return Report("settings", ParseSettingsLines(head, settings).faults);
        }
        case FileKind::Club: {
            std::vector<std::string> faults = ClubFileFaults(lines);
            if (files.IsReadOnly(args[0])) faults.push_back("the file is read-only: the game would never rewrite it");
            return Report("club", faults);
        }
        case FileKind::History:
            return Report("history", CheckHistoryLines(lines).faults);
        case FileKind::Unknown:
            break;
    }
    std::cout << "unknown: not a settings, club or history file\n";
    return tool::kExitFault;
}

const tool::CommandRegistration kRegistration("check", "check FILE  verify a settings, club or history file as the game would",
                                              RunCheck);

}  // namespace
