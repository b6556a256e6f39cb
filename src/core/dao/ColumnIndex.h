#pragma once

#include "core/dao/Recordset.h"

#include <QString>

// The place of the column named name (any letter case) among columns, -1
// when there is none: for a snapshot's columns and a cursor's alike.
int ColumnIndex(const FieldInfos &columns, const QString &name);
