#include "cycle_rules.h"

namespace kavra::server {

CycleState AfterSave(const CycleState& stored, const GameRecord& record) {
    CycleState next = stored;
    next.kon = record.kon;
    next.sessions = record.sessions;
    if (std::int64_t{record.kon} == std::int64_t{stored.kon} + kHandsPerAccountSession) {
        // A booking. One booked before and never settled was abandoned: the game then starts the
        // cycle afresh (the booking saves its progress as zero), and so does the count here.
        if (stored.sessionBooked) next.settledSessions = 0;
        next.sessionBooked = true;
        return next;
    }
    // A plain edit, or no session booked: nothing to settle.
    if (record.kon != stored.kon || !stored.sessionBooked) return next;
    // A settling save carries the cycle's progress or one more finished cycle; the booked record
    // again (progress zero) is the game repeating a booking whose reply it lost.
    if (record.konL <= 0 && record.sessions <= stored.sessions) return next;
    next.sessionBooked = false;
    ++next.settledSessions;
    if (record.sessions > stored.sessions && next.settledSessions >= kSessionsPerCycle) {
        next.cycleOpen = true;
        next.settledSessions = 0;
    }
    return next;
}

}  // namespace kavra::server
