// Any bytes as history file 1: the check never fails, and after a record is appended file 1 or 2
// is valid.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "records/history.h"
#include "records/text_lines.h"
#include "../records_fakes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string contents(reinterpret_cast<const char*>(data), size);
    kavra::CheckHistoryLines(kavra::SplitLines(contents));
    kavra::testing::RecordsFixture fixture;
    fixture.files.files[fixture.context.HistoryFolder() + kavra::HistoryFileName(1)] = contents;
    kavra::ReadHistoryRecords(fixture.context, 1);
    if (!kavra::AppendHistory(fixture.context, {{"Fuzz", 3, -4, 1.25, kavra::kGameNetwork}})) std::abort();
    if (!kavra::CheckHistoryFile(fixture.context, 1).valid) std::abort();
    return 0;
}
