// Any bytes as the service directory: reading and merging it never fails, the pause flags decide
// the two services' state alone, and a directory written from values of the input reads back whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/service_directory.h"
#include "records/settings.h"
#include "tests/support/fuzz_target.h"

namespace {

// The input's bytes as an entry's value: Base64 letters as the enciphered values are, without "P",
// since every key holds one (a value that held a key's text would be read as that key).
std::string ValueFrom(const std::string& text, std::size_t& at) {
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    if (at >= text.size()) return {};
    std::size_t length = static_cast<unsigned char>(text[at++]) % 24;
    std::string value;
    for (; length > 0 && at < text.size(); --length, ++at)
        value += kLetters[static_cast<unsigned char>(text[at]) % kLetters.size()];
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const kavra::Words words;
    kavra::Settings settings = kavra::DefaultSettings(words);
    kavra::MergeServiceDirectory(settings, text);
    if (settings.WorldTopTenOpen != (text.find(kavra::kDirectoryWorldPaused) == std::string::npos)) std::abort();
    if (settings.OnlineTournamentOpen != (text.find(kavra::kDirectoryTournamentPaused) == std::string::npos))
        std::abort();

    kavra::ServiceDirectory written;
    std::size_t at = 0;
    const auto flag = [&] { return at < text.size() && (static_cast<unsigned char>(text[at++]) & 1) != 0; };
    written.worldTopTenPaused = flag();
    written.tournamentPaused = flag();
    for (auto* value : {&written.worldTopTen, &written.statistics, &written.account, &written.pictureStore,
                        &written.addressEcho, &written.tournament, &written.news, &written.picturePost,
                        &written.pictureUpload, &written.pointsPage}) {
        if (flag()) *value = ValueFrom(text, at);
    }
    if (kavra::ReadServiceDirectory(kavra::WriteServiceDirectory(written)) != written) std::abort();
    return 0;
}
