#pragma once

#include <QString>
#include <QStringList>
#include <utility>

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
    // Puts entries in place of the stack, handing back what stood there.
    QStringList Replace(QStringList entries);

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

// The stack as it stood when some work was set aside, put back while that
// work runs later, so that an error in it names the procedures it came from
// rather than those that happen to run it.
class StackAsItWas {
public:
    explicit StackAsItWas(QStringList entries) : now_(CallStack::Instance().Replace(std::move(entries))) {}
    ~StackAsItWas() { CallStack::Instance().Replace(std::move(now_)); }
    StackAsItWas(const StackAsItWas &) = delete;
    StackAsItWas &operator=(const StackAsItWas &) = delete;

private:
    QStringList now_;
};
