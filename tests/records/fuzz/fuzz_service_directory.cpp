// Any bytes as the service directory: reading it never fails, the pause flags decide the two
// services' state alone, and every entry the directory writes for a key reads back as its value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "records/service_directory.h"
#include "records/settings.h"
#include "tests/support/fuzz_target.h"

namespace {

class Served : public kavra::DirectoryTransport {
public:
    explicit Served(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> Get(const std::string&) override { return text_; }

private:
    std::string text_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const kavra::Words words;
    kavra::Settings settings = kavra::DefaultSettings(words);
    Served served(text);
    kavra::FetchServiceDirectory(settings, served);
    if (settings.WorldTopTenOpen != (text.find(kavra::kDirectoryWorldPaused) == std::string::npos)) std::abort();
    if (settings.OnlineTournamentOpen != (text.find(kavra::kDirectoryTournamentPaused) == std::string::npos))
        std::abort();

    // A value without "#" or a line break, written as a line, is read back whole.
    std::string value = text.substr(0, text.find_first_of("#\n"));
    const std::string line = kavra::DirectoryLine(kavra::kDirectoryStatistics, value);
    if (kavra::DirectoryEntry(line, kavra::kDirectoryStatistics) != value) std::abort();
    return 0;
}
