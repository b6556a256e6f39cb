#include "shell/explorer/NodeKey.h"

#include "core/CatalogNames.h"
#include "shell/explorer/NodeKinds.h"

#include <QHash>

namespace NodeKey {

namespace {
constexpr QChar Escape = u'\\';
constexpr QChar Equals = u'=';
constexpr QChar End = u':';

QString Escaped(const QString &name)
{
    QString escaped;
    escaped.reserve(name.size());
    for (const QChar c : name) {
        if (c == Escape || c == Equals || c == End)
            escaped += Escape;
        escaped += c;
    }
    return escaped;
}

bool NeedsEscape(const QString &name)
{
    for (const QChar c : name)
        if (c == Escape || c == Equals || c == End)
            return true;
    return false;
}
}

QString DataSource(const QString &name) { return Child(QString(), QStringLiteral("DSN"), name); }

// Written into one buffer: a key is made for every node the tree lists.
QString Child(const QString &parentKey, const QString &type, const QString &name)
{
    QString key;
    key.reserve(parentKey.size() + type.size() + name.size() + 2);
    key.append(parentKey).append(type).append(Equals);
    if (NeedsEscape(name))
        key.append(Escaped(name));
    else
        key.append(name);
    key.append(End);
    return key;
}

QString Build(const QList<Part> &parts)
{
    QString key;
    for (const Part &part : parts)
        key = Child(key, part.type, part.name);
    return key;
}

namespace {
// A step of a node's path and whether it is a fixed folder, which repeats
// the name of the step above it.
struct Step {
    QString type;
    bool folder = false;
};

// The steps from the data source down to each type, as the kinds nest: a
// type stands below the kind that lists it or holds it as a fixed folder.
const QHash<QString, QList<Step>> &Lineages()
{
    static const QHash<QString, QList<Step>> lineages = [] {
        // The kind above each type, and whether the type is one of its fixed
        // folders.
        QHash<QString, Step> parentOf;
        for (const NodeKinds::Kind &kind : NodeKinds::All()) {
            for (const QString &folder : kind.fixedFolders)
                parentOf.insert(folder, {kind.type, true});
            if (!kind.listsType.isEmpty())
                parentOf.insert(kind.listsType, {kind.type, false});
        }
        QHash<QString, QList<Step>> byType;
        for (const NodeKinds::Kind &kind : NodeKinds::All()) {
            QList<Step> steps;
            for (QString type = kind.type;;) {
                const auto up = parentOf.constFind(type);
                steps.prepend({type, up != parentOf.constEnd() && up->folder});
                if (up == parentOf.constEnd())
                    break;
                type = up->type;
            }
            byType.insert(kind.type, steps);
        }
        return byType;
    }();
    return lineages;
}
}

QString Path(const QString &type, const QStringList &names)
{
    const auto lineage = Lineages().constFind(type);
    if (lineage == Lineages().constEnd())
        return {};
    QString key;
    QString name;
    qsizetype next = 0;
    for (const Step &step : *lineage) {
        if (!step.folder) {
            if (next == names.size())
                return {};
            name = names.at(next++);
        }
        key = Child(key, step.type, name);
    }
    return next == names.size() ? key : QString();
}

// Walks the key once; each step ends at an unescaped ":". A step without its
// "=" or a key that does not end in ":" is no key of a catalog node.
template <typename Visit>
static bool Walk(const QString &key, Visit &&visit)
{
    Part part;
    QString *into = &part.type;
    bool named = false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c == Escape && named && i + 1 < key.size()) {
            *into += key.at(++i);
        } else if (c == Equals && !named) {
            named = true;
            into = &part.name;
        } else if (c == End) {
            if (!named || part.type.isEmpty())
                return false;
            visit(part, i + 1);
            part = Part();
            into = &part.type;
            named = false;
        } else {
            *into += c;
        }
    }
    return !named && part.type.isEmpty();
}

QList<Part> Parse(const QString &key)
{
    QList<Part> parts;
    if (!Walk(key, [&](const Part &part, qsizetype) { parts.append(part); }))
        return {};
    return parts;
}

QStringList Prefixes(const QString &key)
{
    QStringList prefixes;
    Walk(key, [&](const Part &, qsizetype end) { prefixes.append(key.left(end)); });
    return prefixes;
}

QString NameOf(const QString &key, const QString &type)
{
    QString name;
    Walk(key, [&](const Part &part, qsizetype) {
        if (part.type == type)
            name = part.name;
    });
    return name;
}

QString DataSourceOf(const QString &key)
{
    const QList<Part> parts = Parse(key);
    return parts.isEmpty() ? QString() : parts.first().name;
}

QString Folded(const QString &key) { return CatalogNames::Folded(key); }

}
