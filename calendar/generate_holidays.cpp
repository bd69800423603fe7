// kavra-holidays-gen: compiles the holiday list source into a C++ file for the kavra_calendar library.
//   kavra-holidays-gen <holidays.tsv> <holidays_data.cpp>
// A table with any error stops the build and names the lines to mend.

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "calendar/holiday_table.h"
#include "words/table_source.h"

using kavra::table_source::Literal;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kavra-holidays-gen <holidays.tsv> <holidays_data.cpp>\n";
        return 2;
    }
    const std::string inputPath = argv[1];
    const std::string outputPath = argv[2];

    const std::optional<std::string> source = kavra::table_source::ReadFile(inputPath);
    if (!source) {
        std::cerr << inputPath << ": cannot be read\n";
        return 1;
    }
    const kavra::calendar::HolidayTable table = kavra::calendar::ParseHolidayTable(*source);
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
        code << "    {" << Literal(row.date) << ", " << Literal(row.group) << ", " << Literal(row.picture)
             << ",\n     {";
        for (std::size_t language = 0; language < row.names.size(); ++language) {
            code << (language ? ",\n      " : "") << Literal(row.names[language]);
        }
        code << "}},\n";
    }
    code << "};\n\nconst std::size_t kHolidayCount = " << table.rows.size() << ";\n\n"
         << "}  // namespace kavra::calendar::holidays_data\n";

    // Written beside the target and renamed, so an interrupted run never leaves half a file.
    if (const std::string problem = kavra::table_source::WriteFileReplacing(outputPath, code.str()); !problem.empty()) {
        std::cerr << problem << "\n";
        return 1;
    }
    return 0;
}
