/*
 * Holds the user drop-down, the four rights and the change of user that privilege record panes
 * share. The user name is the key of the row, so picking another user is treated as a rename,
 * which the derived pane carries out in MoveRow. After a successful move movedFrom_ keeps the old
 * user until the next fill or rename clears it.
 */
#include "editors/security/PrivilegePane.h"

#include "core/catalog/UserSql.h"
#include "shell/panes/modBoundControls.h"

#include <QComboBox>

namespace {

const QString USER_NAME = QStringLiteral("USER_NAME");

struct Right {
    const char *tag;
    const char *label;
    const char *tip;
};

// The tags are the names Rights() reads the boxes by, and the order here decides the box numbers.
// The %1 takes the object's name, so "table" gives "Can the user view this table?".
const Right RightBoxes[] = {
    {"ALLOW_SELECT", "S&ELECT", "Can the user view this %1?"},
    {"ALLOW_INSERT", "&INSERT", "Can the user add records to this %1?"},
    {"ALLOW_UPDATE", "UP&DATE", "Can the user change existing data in this %1?"},
    {"ALLOW_DELETE", "DELE&TE", "Can the user remove records from this %1?"},
};

}

PrivilegePane::PrivilegePane(const QString &formName, Points points, QWidget *parent)
    : RecordPane(formName, std::move(points), parent)
{
}

void PrivilegePane::AddRights(int firstCheck, int firstMirror, const QString &object)
{
    AddHeading(QStringLiteral("Privileges:"));
    int i = 0;
    for (const Right &right : RightBoxes) {
        // Both numbers advance together: with firstCheck 0 and firstMirror 4, ALLOW_DELETE gets
        // box 3 and mirror 7.
        AddCheckBox(firstCheck + i, firstMirror + i, QLatin1String(right.tag), QLatin1String(right.label),
                    QString::fromLatin1(right.tip).arg(object));
        ++i;
    }
}

PrivilegeSql::Rights PrivilegePane::Rights() const
{
    return {Checked(QStringLiteral("ALLOW_SELECT")), Checked(QStringLiteral("ALLOW_INSERT")),
            Checked(QStringLiteral("ALLOW_UPDATE")), Checked(QStringLiteral("ALLOW_DELETE"))};
}

QString PrivilegePane::User() const { return Text(USER_NAME); }

// The list is read again; the user chosen stays chosen, and no box counts
// as changed by it.
void PrivilegePane::PopulateCombos()
{
    QComboBox *users = cboDropdown(0);
    Quietly([&] {
        // The choice has to be noted before the list is filled again, as it is looked up in the
        // new list afterwards.
        const QString chosen = users->currentText();
        modBoundControls::PopulateList(users, Db(), UserSql::UserNamesQuery());
        ShowInCombo(users, chosen);
    });
}

// A row that is shown offers its own user only; adding reads every user.
void PrivilegePane::Filled()
{
    movedFrom_.clear();
    // With no key there is no own user to offer, so the list is left as it stands.
    if (RowKey().isEmpty())
        return;
    QComboBox *users = cboDropdown(0);
    users->clear();
    users->addItem(RowKey());
    ShowInCombo(users, User());
}

bool PrivilegePane::UserChanging() const { return CurrentMode() == Mode::Adding || User() != LoadedKey(); }

// Picking another user and then the first one again moves nothing.
bool PrivilegePane::Rename(const QString &oldKey, const QString &newKey)
{
    // Clearing first means that an unchanged user and a failed move both leave movedFrom_ empty.
    movedFrom_.clear();
    if (oldKey == newKey)
        return true;
    if (!MoveRow(oldKey, newKey))
        return false;
    movedFrom_ = oldKey;
    return true;
}
