// kavra-words-gen: compiles the words table source into a C++ file for the kavra_words library.
//   kavra-words-gen <words.tsv> <words_data.cpp>
// A table with any error stops the build and names the lines to mend.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "words/words_tsv.h"

namespace {

// Octal escapes are always three digits, so a following character can never join the escape.
std::string Literal(std::string_view text) {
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
    out += "\", " + std::to_string(text.size()) + ")";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kavra-words-gen <words.tsv> <words_data.cpp>\n";
        return 2;
    }
    const std::string inputPath = argv[1];
    const std::string outputPath = argv[2];

    std::ifstream input(inputPath, std::ios::binary);
    if (!input) {
        std::cerr << inputPath << ": cannot be read\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << input.rdbuf();
    const kavra::words_tsv::Table table = kavra::words_tsv::Parse(buffer.str());
    if (!table.errors.empty()) {
        for (const std::string& error : table.errors) std::cerr << inputPath << ": " << error << "\n";
        return 1;
    }

    std::ostringstream code;
    code << "// Generated from " << inputPath << " by kavra-words-gen. Do not edit.\n"
         << "#include \"words/words_data.h\"\n\n"
         << "namespace kavra::words_data {\n\n"
         << "const RawWord kWords[] = {\n";
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const auto& row = table.rows[i];
        int otherRow = -1;
        if (row.secondRow) otherRow = static_cast<int>(i) - 1;
        if (i + 1 < table.rows.size() && table.rows[i + 1].secondRow) otherRow = static_cast<int>(i) + 1;
        code << "    {" << Literal(row.key) << ",\n     {";
        for (int language = 0; language < kavra::words_tsv::kLanguageCount; ++language) {
            code << (language ? ",\n      " : "") << Literal(row.texts[language]);
        }
        code << "},\n     " << (row.fixedRussian ? "true" : "false") << ", " << otherRow << ", "
             << (row.secondRow ? "true" : "false") << "},\n";
    }
    code << "};\n\nconst std::size_t kWordCount = " << table.rows.size() << ";\n\n"
         << "}  // namespace kavra::words_data\n";

    // Written beside the target and renamed, so an interrupted run never leaves half a file.
    const std::string temporaryPath = outputPath + ".tmp";
    {
        std::ofstream output(temporaryPath, std::ios::binary | std::ios::trunc);
        output << code.str();
        if (!output.flush()) {
            std::cerr << temporaryPath << ": cannot be written\n";
            return 1;
        }
    }
    if (std::rename(temporaryPath.c_str(), outputPath.c_str()) != 0) {
        std::cerr << outputPath << ": cannot be replaced\n";
        return 1;
    }
    return 0;
}
