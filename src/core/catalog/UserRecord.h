#pragma once

#include <QString>
#include <functional>
#include <optional>

// What may be stored in a KX_USER row, decided before the user editors
// write it, and the password rules the privilege editors share.
namespace UserRecord {

// A failed check: its message and the catalog column whose control gets
// the focus.
struct Failure {
    QString message;
    QString focus;
};

using NameExists = std::function<bool(const QString &name)>;

bool IsAdmin(const QString &user);

// The record pane's name checks: given, and not another user's when it
// differs from storedName (empty for a new user).
std::optional<Failure> CheckName(const QString &name, const QString &storedName, const NameExists &nameExists);

// A password box whose text, trimmed, is empty holds no new password.
bool PasswordTyped(const QString &password);
// A typed password must match its confirmation exactly.
std::optional<Failure> CheckConfirmation(const QString &password, const QString &confirm,
                                         const QString &passwordColumn);
QString BlankPasswordQuestion();

// The users grid's check of the name cell; origName is the name the row is
// stored under, empty for the new row.
std::optional<QString> CheckGridName(const QString &name, const QString &origName, const NameExists &nameExists);
// The notice of a grid row whose name is new or changed and that has no
// password typed.
bool RenameNoticeDue(const QString &name, const QString &origName, const QString &typedPassword);
QString RenameNotice();

QString AdminRenameRefusal();
QString AdminDeleteRefusal();
QString AdminDeleteWarning();

}
