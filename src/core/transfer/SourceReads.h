#pragma once

#include "core/dao/Database.h"

// The reads of one transfer from its source, held in one read transaction
// of the source where it has them: every row read sees the same state of
// the source, and the data source takes its read lock once rather than for
// every statement, which costs a transfer of many rows more than some of
// its reads. Nothing is written inside it. It ends before the target's
// change is committed and before anything is deleted from the source, so
// that neither waits for it.
//
// Nothing is held when the source is the target (the target's change
// covers both), when the source is already in a transaction (an outer
// transfer holds it), or where transactions are off.
class SourceReads {
public:
    SourceReads(Database &source, const Database &target);
    ~SourceReads();
    SourceReads(const SourceReads &) = delete;
    SourceReads &operator=(const SourceReads &) = delete;

    bool Held() const { return held_; }
    // Lets the source go; a second call does nothing.
    void End();

private:
    Database &source_;
    bool held_ = false;
};
