// kavra-words-gen: compiles the words table source into a C++ file for the kavra_words library.
//   kavra-words-gen <words.tsv> <words_data.cpp>
// A table with any error stops the build and names the lines to mend.

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "words/table_source.h"
#include "words/words_tsv.h"

using kavra::table_source::Literal;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kavra-words-gen <words.tsv> <words_data.cpp>\n";
        return 2;
    }
    const std::string inputPath = argv[1];
    const std::string outputPath = argv[2];

    const std::optional<std::string> source = kavra::table_source::ReadFile(inputPath);
    if (!source) {
        std::cerr << inputPath << ": cannot be read\n";
        return 1;
    }
    const kavra::words_tsv::Table table = kavra::words_tsv::Parse(*source);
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
    if (const std::string problem = kavra::table_source::WriteFileReplacing(outputPath, code.str()); !problem.empty()) {
        std::cerr << problem << "\n";
        return 1;
    }
    return 0;
}
