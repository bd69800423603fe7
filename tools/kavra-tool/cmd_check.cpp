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
#include "text_output.h"

namespace {

using namespace kavra;

enum class FileKind { Unknown, Settings, Club, History };

bool StartsWith(const std::string& line, const std::string& prefix) {
    // A line shorter than the prefix compares unequal, so it simply does not match.
    return line.compare(0, prefix.size(), prefix) == 0;
}

// Any line beginning with the club marker decides first: with a leading '$' the file is a history,
// otherwise a club file. Only without such a line does the first line decide: "<#" means settings,
// else its length picks history or club.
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

// With no faults prints "ok", the kind and the optional note and returns success; otherwise prints
// one escaped line per fault and returns the fault exit code.
int Report(const char* kind, const std::vector<std::string>& faults, const char* note = nullptr) {
    if (faults.empty()) {
        std::cout << "ok " << kind << (note ? note : "") << '\n';
        return tool::kExitOk;
    }
    for (const std::string& fault : faults) std::cout << kind << ": " << tool::Escaped(fault) << '\n';
    return tool::kExitFault;
}

int RunCheck(const std::vector<std::string>& args) {
    // An argument beginning with '-' is refused, so a misspelt option is not read as a file name.
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') return tool::UsageError("check: usage: check FILE");
    LocalFileSystem files;
    const auto contents = files.ReadFile(args[0]);
    if (!contents) return tool::FileFault("check", args[0], "cannot read the file");
    const std::vector<std::string> lines = SplitLines(*contents);
    switch (Recognise(lines)) {
        case FileKind::Settings: {
            Settings settings;
            // Only the first kSettingsLineCount lines are checked; min keeps the range inside a
            // shorter file.
            std::vector<std::string> head(lines.begin(),
                                          lines.begin() + std::min<std::size_t>(lines.size(), kSettingsLineCount));
            return Report("settings", ParseSettingsLines(head, settings).faults);
        }
        case FileKind::Club: {
            // The game warns about a read-only club file but plays with it, never rewriting it.
            const char* note =
                files.IsReadOnly(args[0]) ? ", read-only: the game uses it but never rewrites it" : nullptr;
            return Report("club", ClubFileFaults(lines), note);
        }
        case FileKind::History:
            return Report("history", CheckHistoryLines(lines).faults);
        case FileKind::Unknown:
            break;
    }
    // Reached only for an unknown kind, since every other case returns from the switch.
    std::cout << "unknown: not a settings, club or history file\n";
    return tool::kExitFault;
}

const tool::CommandRegistration kRegistration("check",
                                              "check FILE  verify a settings, club or history file as the game would",
                                              RunCheck);

}  // namespace
