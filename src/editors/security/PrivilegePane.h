#pragma once

#include "core/catalog/PrivilegeSql.h"
#include "editors/common/RecordPane.h"

// What the database and table privilege record panes share: the user
// drop-down (every user when adding or editing, the row's own user when
// viewing), the four rights as check boxes with their mirror boxes, and a
// change of user that moves the row only when the user really differs.
class PrivilegePane : public RecordPane {
    Q_OBJECT
protected:
    PrivilegePane(const QString &formName, Points points, QWidget *parent);

    // The heading "Privileges:" and under it the four rights, their mirror
    // boxes numbered from firstMirror; object names what they are rights on,
    // for their tips.
    void AddRights(int firstCheck, int firstMirror, const QString &object);
    // The rights as the check boxes hold them.
    PrivilegeSql::Rights Rights() const;
    QString User() const;

    void PopulateCombos() override;
    void Filled() override;
    bool Rename(const QString &oldKey, const QString &newKey) override;
    // Moves the row of oldUser to newUser with what depends on it.
    virtual bool MoveRow(const QString &oldUser, const QString &newUser) = 0;
    // Whether the OK in hand gives the row another user: always when adding.
    bool UserChanging() const;
    // The user the row was moved from by the commit in hand; empty when none.
    const QString &MovedFrom() const { return movedFrom_; }

private:
    QString movedFrom_;
};
