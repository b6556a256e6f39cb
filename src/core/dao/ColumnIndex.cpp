/*
 * A linear scan in column order: of several equal names, the first wins.
 */
#include "core/dao/ColumnIndex.h"

int ColumnIndex(const FieldInfos &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
