/*
 * Keeps the newest procedure at the list's front; Replace swaps whole lists, so its parameter
 * carries the old stack out.
 */
#include "core/errors/CallStack.h"

CallStack &CallStack::Instance()
{
    static CallStack stack;
    return stack;
}

void CallStack::Push(const QString &procedure) { entries_.prepend(procedure); }

void CallStack::Pop()
{
    if (!entries_.isEmpty())
        entries_.removeFirst();
}

QStringList CallStack::Replace(QStringList entries)
{
    std::swap(entries, entries_);
    return entries;
}
