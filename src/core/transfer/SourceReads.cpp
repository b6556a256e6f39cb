#include "core/transfer/SourceReads.h"

#include "core/CatalogChange.h"

#include <exception>

SourceReads::SourceReads(Database &source, const Database &target) : source_(source)
{
    if (&source == &target || source.InTransaction() || !CatalogChange::TransactionsEnabled() ||
        !source.SupportsTransactions())
        return;
    try {
        source.BeginTrans();
        held_ = true;
    } catch (const std::exception &) {
        // The reads run one by one as they would without it.
    }
}

SourceReads::~SourceReads() { End(); }

void SourceReads::End()
{
    if (!held_)
        return;
    held_ = false;
    try {
        // Only read inside: letting it go undoes nothing.
        source_.Rollback();
    } catch (const std::exception &) {
        // Closing the connection ends whatever is left open.
    }
}
