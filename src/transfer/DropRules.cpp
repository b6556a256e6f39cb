/*
 * Decides by kind and by names whether one catalog object may be dropped on another. DragOver
 * tests in a fixed order: missing kinds, a drop onto itself, data sources, then the kinds in
 * Accepted and the exceptions by name in Refused. CarriedOut is a separate table of kinds alone,
 * so the same-place and system-database refusals come only from DragOver. Names are read by
 * position, the data source first, and SamePlace compares them down to the depth a kind needs.
 */
#include "transfer/DropRules.h"

#include "core/CatalogSchema.h"

#include <QStringList>

namespace DropRules {

namespace {

// Searched for a target's bare kind, so that "DB" is found inside "DBPRV"
// and a file is kept off a Databases folder.
const QString NonFileKinds = QStringLiteral(",db,TA,ta,CO,co,US,us,DBPRV,dbprv,TBLPRV,tblprv,");

bool OneOf(const QString &kind, std::initializer_list<const char *> kinds)
{
    for (const char *k : kinds)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

QString Name(const DragItem &item, int position) { return item.Data.value(position); }

bool IsSystemFileName(const QString &file)
{
    // The commas around both the list and the name make only whole names match, not parts of one.
    // Letter case counts.
    return (QStringLiteral(",") + CatalogSchema::SystemFiles().join(QLatin1Char(',')) + QStringLiteral(","))
        .contains(QLatin1Char(',') + file + QLatin1Char(','));
}

bool OnSystemDatabase(const DragItem &target) { return Name(target, 1) == QLatin1String(CatalogSchema::SystemDatabase); }

bool OntoItself(const DragItem &dragged, const DragItem &target)
{
    // The depth is the dragged record's own number of names, so further names that only the target
    // has are not compared.
    return dragged.NodeType == target.NodeType && SamePlace(dragged, target, static_cast<int>(dragged.Data.size()));
}

// The kinds accepted while dragging, and the refusals among them.
bool Accepted(const QString &s, const QString &t)
{
    // These kinds pass here for every target; Refused then narrows them by place.
    if (OneOf(s, {"FI", "DB", "db", "US", "us"}))
        return true;
    if (s == QLatin1String("fi"))
        return !NonFileKinds.contains(t);
    if (OneOf(s, {"FD", "fd"}))
        return OneOf(t, {"fi", "FD", "fd"});
    if (OneOf(s, {"TA", "ta"}))
        return OneOf(t, {"db", "TA", "ta", "CO", "co"});
    if (OneOf(s, {"CO", "co"}))
        return OneOf(t, {"ta", "CO", "co"});
    if (OneOf(s, {"DBPRV", "dbprv"}))
        return OneOf(t, {"db", "DBPRV", "dbprv"});
    if (OneOf(s, {"TBLPRV", "tblprv"}))
        return OneOf(t, {"ta", "CO", "co", "TBLPRV", "tblprv"});
    return false;
}

bool Refused(const DragItem &dragged, const DragItem &target)
{
    const QString &s = dragged.NodeType;
    const QString &t = target.NodeType;
    if (OneOf(s, {"FI", "fi", "US", "us"}))
        return SamePlace(dragged, target, 1);
    if (OneOf(s, {"FD", "fd"}))
        return SamePlace(dragged, target, 2) || IsSystemFileName(Name(target, 1));
    if (OneOf(s, {"DB", "db"}))
        return SamePlace(dragged, target, 1) || (OneOf(t, {"db", "TA", "ta", "CO", "co"}) && OnSystemDatabase(target));
    // Depth 2 compares data source and database, so another database of the same data source is
    // still open to the drop.
    if (OneOf(s, {"TA", "ta"}))
        return OnSystemDatabase(target) || SamePlace(dragged, target, 2);
    if (OneOf(s, {"CO", "co"}))
        return OnSystemDatabase(target) || SamePlace(dragged, target, 3);
    if (OneOf(s, {"DBPRV", "dbprv"}))
        return SamePlace(dragged, target, 2);
    if (OneOf(s, {"TBLPRV", "tblprv"}))
        return SamePlace(dragged, target, 3);
    return false;
}

}

bool SamePlace(const DragItem &a, const DragItem &b, int depth)
{
    // A name missing from a record reads as empty, so two missing names agree, and depth 0 always
    // matches. With {"Src", "Main"} and {"SRC", "main"}, depth 1 matches and depth 2 does not.
    for (int i = 0; i < depth; ++i) {
        const QString left = Name(a, i);
        const QString right = Name(b, i);
        if (i == 0 ? left.compare(right, Qt::CaseInsensitive) != 0 : left != right)
            return false;
    }
    return true;
}

DropHandler::Verdict DragOver(const DragItem &dragged, const DragItem &target)
{
    using Verdict = DropHandler::Verdict;
    if (dragged.NodeType.isEmpty() || target.NodeType.isEmpty())
        return Verdict::Allowed;
    // Tested before the refusals, which would otherwise claim the case: a "ta" on itself also
    // matches at depth 2.
    if (OntoItself(dragged, target))
        return Verdict::OntoItself;
    // CarriedOut has no row for these kinds and returns false, so the release carries nothing out.
    if (OneOf(dragged.NodeType, {"DSN", "FDSN"}))
        return Verdict::Allowed;
    if (!Accepted(dragged.NodeType, target.NodeType) || Refused(dragged, target))
        return Verdict::Refused;
    return Verdict::Allowed;
}

bool CarriedOut(const DragItem &dragged, const DragItem &target)
{
    const QString &s = dragged.NodeType;
    const QString &t = target.NodeType;
    if (t.isEmpty())
        return false;
    if (s == QLatin1String("FI"))
        return !NonFileKinds.contains(t);
    if (s == QLatin1String("fi"))
        return !OneOf(t, {"db", "TA", "ta", "CO", "co"});
    if (OneOf(s, {"FD", "fd"}))
        return OneOf(t, {"fi", "FD", "fd"});
    if (OneOf(s, {"DB", "US", "us"}))
        return true;
    // Narrower than Accepted, which takes "db" onto any kind: "us" passes there and fails here.
    if (s == QLatin1String("db"))
        return OneOf(t, {"DSN", "FDSN", "DB", "db", "TA", "ta", "CO", "co"});
    if (OneOf(s, {"TA", "ta"}))
        return OneOf(t, {"db", "TA", "ta", "CO", "co"});
    if (OneOf(s, {"CO", "co"}))
        return OneOf(t, {"ta", "CO", "co"});
    if (OneOf(s, {"DBPRV", "dbprv"}))
        return OneOf(t, {"db", "DBPRV", "dbprv"});
    if (OneOf(s, {"TBLPRV", "tblprv"}))
        return OneOf(t, {"ta", "CO", "co", "TBLPRV", "tblprv"});
    return false;
}

}
