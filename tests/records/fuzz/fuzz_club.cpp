// Any bytes as a club file: the checks never fail; any file of the right layout, once sealed with
// its checksums, verifies and still verifies after a member leaves and another joins.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../records_fakes.h"
#include "records/club.h"
#include "records/text_lines.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines = kavra::SplitLines(std::string(reinterpret_cast<const char*>(data), size));
    kavra::ClubFileFaults(lines);
    if (!kavra::ClubLayoutFaults(lines).empty()) return 0;
    lines[kavra::kMarkerLine - 1][0] = kavra::kClubMarkerByte;
    lines[kavra::kMarkerLine - 1][1] = kavra::kClubMarkerSecond;
    kavra::SealClubLines(lines);
    kavra::testing::RecordsFixture fixture;
    const std::string path = fixture.context.ClubPath();
    fixture.files.files[path] = kavra::JoinLines(lines);
    if (!kavra::VerifyClubFile(fixture.context, path, true)) std::abort();
    kavra::StartClubSession(fixture.context, 2, "", "");
    fixture.context.club.TopTenPending = size % 2 == 0;
    kavra::RemoveMember(fixture.context, path, 2);
    kavra::InsertMember(fixture.context, kavra::ReadMemberLine(fixture.context, 1), path);
    if (!kavra::ClubFileFaults(kavra::SplitLines(fixture.files.files[path])).empty()) std::abort();
    return 0;
}
