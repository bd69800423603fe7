// Any bytes as history file 1: the check never fails, after a record is appended file 1 is valid,
// and bytes that were not a valid history are kept unchanged under the moved-aside name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../records_fakes.h"
#include "records/history.h"
#include "records/text_lines.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string contents(reinterpret_cast<const char*>(data), size);
    const bool wasValid = kavra::CheckHistoryLines(kavra::SplitLines(contents)).valid;
    kavra::testing::RecordsFixture fixture;
    fixture.files.files[fixture.context.HistoryFolder() + kavra::HistoryFileName(1)] = contents;
    kavra::ReadHistoryRecords(fixture.context, 1);
    std::string keptAs;
    if (!kavra::AppendHistory(fixture.context, {{"Fuzz", 3, -4, 1.25, kavra::GameKind::Network}}, &keptAs)) std::abort();
    if (wasValid != keptAs.empty()) std::abort();
    if (!wasValid && fixture.files.files[keptAs] != contents) std::abort();
    if (!kavra::CheckHistoryFile(fixture.context, 1).valid) std::abort();
    return 0;
}
