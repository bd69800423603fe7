// Reading our UTF-8 source tables (words, holidays) and compiling them into C++ at build time:
// tab-separated fields, the UTF-8 check, string literals that survive any byte, and the generated
// file written beside its target and renamed, so an interrupted build never leaves half a file.
#pragma once

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "words/utf8.h"

namespace kavra::table_source {

inline std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

inline bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto character = DecodeUtf8At(text, i);
        if (!character) return false;
        i += character->length;
    }
    return true;
}

// A C++ expression for `text` as a std::string_view. Octal escapes are always three digits, so a
// following character can never join the escape.
inline std::string Literal(std::string_view text) {
    std::string out = "std::string_view(\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F || c == '?') {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    out += "\", ";
    out += std::to_string(text.size());
    out += ')';
    return out;
}

inline std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream input(path, std::ios::binary);
    if (!input) return std::nullopt;
    std::stringstream buffer;
    buffer << input.rdbuf();
    return buffer.str();
}

// Writes `path.tmp` and renames it over `path`; the reason on failure, empty on success.
inline std::string WriteFileReplacing(const std::string& path, const std::string& content) {
    const std::string temporaryPath = path + ".tmp";
    {
        std::ofstream output(temporaryPath, std::ios::binary | std::ios::trunc);
        output << content;
        if (!output.flush()) return temporaryPath + ": cannot be written";
    }
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) return path + ": cannot be replaced";
    return {};
}

}  // namespace kavra::table_source
