#pragma once

#include <QString>
#include <QStringList>

// The procedure call stack that the error dialog shows: procedure names,
// newest first. One stack lives for the whole run.
class CallStack {
public:
    static CallStack &Instance();

    void Push(const QString &procedure);
    // Removes the newest entry; on an empty stack it does nothing.
    void Pop();
    // Newest first.
    const QStringList &Entries() const { return entries_; }
    int Depth() const { return static_cast<int>(entries_.size()); }
    QString Top() const { return entries_.isEmpty() ? QString() : entries_.first(); }
    // Discards the stack, as unloading the error dialog does.
    void Clear() { entries_.clear(); }

private:
    QStringList entries_;
};

// A procedure's entry on the call stack, pushed when it starts and popped on
// every way out.
class ProcedureScope {
public:
    explicit ProcedureScope(const QString &procedure) : name_(procedure) { CallStack::Instance().Push(procedure); }
    ~ProcedureScope() { CallStack::Instance().Pop(); }
    ProcedureScope(const ProcedureScope &) = delete;
    ProcedureScope &operator=(const ProcedureScope &) = delete;

    const QString &Name() const { return name_; }

private:
    QString name_;
};
