/*
 * Finds literal keys in C++ source text by a character scan, not a parse. FindWordCalls walks
 * identifiers, and for a matching call name it finds where the key argument starts, using
 * SkipFirstArgument for WordIn. It then hands that position to ReadLiterals, which joins adjacent
 * literals and decodes their escapes. A call whose key is not a literal, or whose literal is
 * unterminated, gives no entry. Comments and string contents are not skipped while looking for
 * names, so a call written inside a comment is still found.
 */
#include "source_scan.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace kavra::test {
namespace {

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::size_t SkipSpaces(std::string_view s, std::size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

// Reads one or more adjacent string literals starting at i (optionally prefixed u8); returns
// nothing when no literal starts there.
std::optional<std::string> ReadLiterals(std::string_view s, std::size_t i) {
    std::string value;
    bool any = false;
    while (true) {
        i = SkipSpaces(s, i);
        // The u8 prefix is stepped over only when a quote follows it.
        if (s.substr(i, 3) == "u8\"") i += 2;
        if (i >= s.size() || s[i] != '"') break;
        ++i;
        while (i < s.size() && s[i] != '"') {
            // A backslash as the last character is copied as it is. The loop then ends, and the
            // literal counts as unterminated.
            if (s[i] != '\\' || i + 1 >= s.size()) {
                value += s[i++];
                continue;
            }
            const char e = s[i + 1];
            i += 2;
            switch (e) {
                case 'n':
                    value += '\n';
                    break;
                case 'r':
                    value += '\r';
                    break;
                case 't':
                    value += '\t';
                    break;
                case 'x': {
                    int code = 0;
                    while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) {
                        code = code * 16 + std::stoi(std::string(1, s[i++]), nullptr, 16);
                    }
                    value += static_cast<char>(code);
                    break;
                }
                default:
                    // Octal escapes take at most three digits. For \303 the code goes 3, then
                    // 3*8+0=24, then 24*8+3=195, which is the byte 0xC3.
                    if (e >= '0' && e <= '7') {
                        int code = e - '0';
                        for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k) {
                            code = code * 8 + (s[i++] - '0');
                        }
                        value += static_cast<char>(code);
                    } else {
                        value += e;  // \" \\ \' \?
                    }
            }
        }
        // An unterminated literal discards everything read so far, including earlier joined
        // literals.
        if (i >= s.size()) return std::nullopt;  // unterminated
        ++i;
        any = true;
    }
    // any stays false only when the first non-space character at i is not a quote.
    if (!any) return std::nullopt;
    return value;
}

// From just after "(", skips the first argument up to its top-level comma.
std::optional<std::size_t> SkipFirstArgument(std::string_view s, std::size_t i) {
    int depth = 0;
    while (i < s.size()) {
        const char c = s[i];
        // A quoted literal is jumped over as a whole, so commas and brackets inside it don't end
        // the argument.
        if (c == '"' || c == '\'') {
            const char quote = c;
            for (++i; i < s.size() && s[i] != quote; ++i) {
                if (s[i] == '\\') ++i;
            }
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            // A closing bracket at depth zero means the call closed before any top-level comma, so
            // WordIn with one argument gives no key.
            if (depth == 0) return std::nullopt;
            --depth;
        } else if (c == ',' && depth == 0) {
            return i + 1;
        }
        ++i;
    }
    return std::nullopt;
}

}  // namespace

std::vector<WordCall> FindWordCalls(std::string_view source, bool includeTextCalls) {
    std::vector<WordCall> calls;
    for (std::size_t i = 0; i < source.size(); ++i) {
        // A name is tried only where an identifier starts, so SetWord( or MyWord( never matches as
        // Word.
        if (!std::isalpha(static_cast<unsigned char>(source[i])) || (i > 0 && IsIdentifierChar(source[i - 1]))) {
            continue;
        }
        std::size_t end = i;
        while (end < source.size() && IsIdentifierChar(source[end])) ++end;
        const std::string_view name = source.substr(i, end - i);
        // Word, WordOf and Text take the key first, while WordIn takes it second, after the
        // language.
        const bool keyFirst = name == "Word" || name == "WordOf" || (includeTextCalls && name == "Text");
        const bool keySecond = name == "WordIn";
        const std::size_t open = SkipSpaces(source, end);
        if ((keyFirst || keySecond) && open < source.size() && source[open] == '(') {
            std::optional<std::size_t> keyStart = open + 1;
            if (keySecond) keyStart = SkipFirstArgument(source, open + 1);
            if (keyStart) {
                if (auto key = ReadLiterals(source, *keyStart)) {
                    // The line is that of the call's name: one plus the newlines before it.
                    const int line = 1 + static_cast<int>(std::count(source.begin(), source.begin() + i, '\n'));
                    calls.push_back({std::move(*key), line});
                }
            }
        }
        // Jumps past the whole identifier, so its inner letters are never tried as names.
        i = end - 1;
    }
    return calls;
}

}  // namespace kavra::test
