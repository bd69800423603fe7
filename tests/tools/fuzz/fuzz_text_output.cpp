// Any bytes through the tool's escaping: no control byte and no malformed UTF-8 ever comes out,
// and a JSON string never ends before its closing quote.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text_output.h"
#include "tests/support/fuzz_target.h"

namespace {

// Whether `text` is well-formed UTF-8 without C0, DEL or C1 controls.
bool SafeForTerminal(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (byte < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = (byte & 0xE0) == 0xC0   ? 2
                                   : (byte & 0xF0) == 0xE0 ? 3
                                   : (byte & 0xF8) == 0xF0 ? 4
                                                           : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        if (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;  // C1
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    using namespace kavra::tool;
    if (!SafeForTerminal(Escaped(bytes)) || !SafeForTerminal(CsvField(bytes))) std::abort();
    const std::string json = JsonString(bytes);
    if (!SafeForTerminal(json) || json.size() < 2 || json.front() != '"' || json.back() != '"') std::abort();
    for (std::size_t i = 1; i + 1 < json.size(); ++i) {
        if (json[i] == '\\') ++i;
        else if (json[i] == '"') std::abort();
    }
    if (const auto number = PointDecimal(bytes)) std::strtod(number->c_str(), nullptr);
    return 0;
}
