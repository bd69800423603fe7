// kavra-holidays-gen: compiles the holiday list source into a C++ file for the kavra_calendar library.
//   kavra-holidays-gen <holidays.tsv> <holidays_data.cpp>
// A table with any error stops the build and names the lines to mend.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "calendar/holiday_table.h"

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
        std::cerr << "usage: kavra-holidays-gen <holidays.tsv> <holidays_data.cpp>\n";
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
    const kavra::calendar::HolidayTable table = kavra::calendar::ParseHolidayTable(buffer.str());
    if (!table.errors.empty()) {
        for (const std::string& error : table.errors) std::cerr << inputPath << ": " << error << "\n";
        return 1;
    }
    if (table.rows.empty()) {
        std::cerr << inputPath << ": holds no holiday\n";
        return 1;
    }

    std::ostringstream code;
    code << "// Generated from " << inputPath << " by kavra-holidays-gen. Do not edit.\n"
         << "#include \"calendar/holidays_data.h\"\n\n"
         << "namespace kavra::calendar::holidays_data {\n\n"
         << "const RawHoliday kHolidays[] = {\n";
    for (const auto& row : table.rows) {
        code << "    {" << Literal(row.date) << ", " << Literal(row.group) << ", " << Literal(row.picture) << ",\n     {";
        for (std::size_t language = 0; language < row.names.size(); ++language) {
            code << (language ? ",\n      " : "") << Literal(row.names[language]);
        }
        code << "}},\n";
    }
    code << "};\n\nconst std::size_t kHolidayCount = " << table.rows.size() << ";\n\n"
         << "}  // namespace kavra::calendar::holidays_data\n";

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
