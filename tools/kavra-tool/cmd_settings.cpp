// kavra-tool settings FILE [--write OUT]: the settings record exactly as the game loads it.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "command_registry.h"
#include "records/file_system.h"
#include "records/records_ui.h"
#include "records/settings.h"
#include "text_output.h"

namespace {

using namespace kavra;

// Sends SaveSettings' errors and warnings to stderr with the tool prefix, their text escaped.
class ConsoleUi : public RecordsUi {
public:
    void ShowError(const std::string& text) override { std::cerr << "kavra-tool: " << tool::Escaped(text) << '\n'; }
    void ShowWarning(const std::string& text) override { std::cerr << "kavra-tool: " << tool::Escaped(text) << '\n'; }
};

// Writes one NAME=VALUE line per settings field in a fixed order. Each value is formatted with
// operator<< and then escaped; flags print as true or false.
void PrintSettings(const Settings& s, std::ostream& out) {
    // A generic lambda, so any type that streams with operator<< can be printed.
    auto put = [&](const char* name, const auto& value) {
        std::ostringstream text;
        text << value;
        out << name << '=' << tool::Escaped(text.str()) << '\n';
    };
    auto flag = [&](const char* name, bool value) { put(name, value ? "true" : "false"); };
    put("Language", s.Language);
    flag("SoundOn", s.SoundOn);
    flag("MusicOn", s.MusicOn);
    flag("GifAnimationOn", s.GifAnimationOn);
    flag("FlyingCardsOn", s.FlyingCardsOn);
    put("ClubViewMode", s.ClubViewMode);
    flag("NetworkGame", s.NetworkGame);
    flag("OwnCursors", s.OwnCursors);
    put("GameSpeed", s.GameSpeed);
    put("WindowSize", s.WindowSize);
    flag("InstallReported", s.InstallReported);
    flag("LikeSent", s.LikeSent);
    flag("RadioListFromServerFirst", s.RadioListFromServerFirst);
    put("CaptionStyle", s.CaptionStyle);
    flag("NewButtons", s.NewButtons);
    flag("AuxWindowsDesign4", s.AuxWindowsDesign4);
    put("AuxWindowsDesign", s.AuxWindowsDesign);
    put("MainMenuDesign", s.MainMenuDesign);
    put("TableDesign", s.TableDesign);
    flag("SaluteOnButtons", s.SaluteOnButtons);
    flag("SaluteOnCards", s.SaluteOnCards);
    put("CardFace", s.CardFace);
    put("CardBack", s.CardBack);
    flag("CardBackFixed", s.CardBackFixed);
    flag("OpenCardsAtEnd", s.OpenCardsAtEnd);
    put("FontLargeName", s.FontLargeName);
    put("FontSmallName", s.FontSmallName);
    put("FontSpecial1Name", s.FontSpecial1Name);
    put("FontSpecial2Name", s.FontSpecial2Name);
    put("FontLargeScale", s.FontLargeScale);
    put("FontSmallScale", s.FontSmallScale);
    put("FontSpecial1Scale", s.FontSpecial1Scale);
    put("FontSpecial2Scale", s.FontSpecial2Scale);
    put("NetAddress", s.NetAddress);
    put("NetPort", s.NetPort);
    put("Background", s.Background);
    put("BackgroundVariant", s.BackgroundVariant);
    put("PlayerName", s.PlayerName);
    put("WorldTopTenAddress", s.WorldTopTenAddress);
    put("WorldNick", s.WorldNick);
    put("WorldCountry", s.WorldCountry);
    put("WorldCity", s.WorldCity);
    put("WorldSex", s.WorldSex);
    put("StatisticsAddress", s.StatisticsAddress);
    flag("SaveGamesAsGif", s.SaveGamesAsGif);
    put("GifCaptureScope", s.GifCaptureScope);
    put("GifFrameDelay", s.GifFrameDelay);
}

// Arguments: one input file and an optional "--write OUT", in any order. Any other argument that
// starts with '-' (even a lone "-") and any second file name are usage errors.
int RunSettings(const std::vector<std::string>& args) {
    std::string input;
    std::string output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--write") {
            if (i + 1 >= args.size()) return tool::UsageError("settings: --write needs a file name");
            output = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            return tool::UsageError("settings: unknown option '" + args[i] + "'");
        } else if (input.empty()) {
            input = args[i];
        } else {
            return tool::UsageError("settings: more than one input file");
        }
    }
    if (input.empty()) return tool::UsageError("settings: usage: settings FILE [--write OUT]");
    LocalFileSystem files;
    // An unreadable input ends here with a file fault, before any loading or printing.
    if (!files.ReadFile(input)) return tool::FileFault("settings", input, "cannot read the file");

    Words words;
    SettingsReadResult read;
    // LoadSettings reports in `read` whether it read the whole file, its faults, and the line
    // where it stopped.
    Settings settings = LoadSettings(files, input, words, &read);
    // The settings are printed (and written) as the game would go on with them even when the
    // reading stopped early; the exit code and the one line on stderr say that it did.
    PrintSettings(settings, std::cout);
    if (!output.empty()) {
        ConsoleUi ui;
        // A failed write ends with a fault at once, before a partial read is reported.
        if (!SaveSettings(settings, files, output, words, ui, false)) return tool::kExitFault;
    }
    if (!read.complete) {
        const std::string fault =
            read.faults.empty() ? std::string("the file could not be read as settings") : read.faults.back();
        const std::string where = "line " + std::to_string(read.stoppedAtLine) + ": ";
        return tool::FileFault("settings", input, fault.rfind("line ", 0) == 0 ? fault : where + fault);
    }
    return tool::kExitOk;
}

const tool::CommandRegistration kRegistration(
    "settings", "settings FILE [--write OUT]  print the settings as the game loads them; write them back", RunSettings);

}  // namespace
