// Any bytes as a settings file: reading never fails, and what is written back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "records/settings.h"
#include "records/text_lines.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kavra::Words words;
    std::vector<std::string> lines = kavra::SplitLines(std::string(reinterpret_cast<const char*>(data), size));
    if (lines.size() > 35) lines.resize(35);
    kavra::Settings settings = kavra::DefaultSettings(words);
    kavra::ParseSettingsLines(lines, settings);
    kavra::Settings again = kavra::DefaultSettings(words);
    const kavra::SettingsReadResult result =
        kavra::ParseSettingsLines(kavra::BuildSettingsLines(settings, words), again);
    if (!result.complete || !(again == settings)) std::abort();
    return 0;
}
