/*
 * Applies clearing, forgetting and byte counting to the ten key sets of CatalogKeys through one
 * shared list of them.
 */
#include "core/interchange/CatalogKeys.h"

namespace {

template <typename Keys, typename Each>
void ForEachSet(Keys &keys, Each each)
{
    // A set missing here would keep its keys through Clear and ForgetCatalog; Keys deduces as
    // const for FileBytes.
    for (auto *set : {&keys.FileKeys, &keys.FieldKeys, &keys.DatabaseKeys, &keys.TableKeys, &keys.TableFiles,
                      &keys.ColumnKeys, &keys.MappedFieldKeys, &keys.UserKeys, &keys.DbPrivKeys, &keys.TblPrivKeys})
        each(*set);
}

}

void CatalogKeys::Clear()
{
    ForEachSet(*this, [](CatalogKeySet &set) { set.Clear(); });
}

void CatalogKeys::ForgetCatalog()
{
    ForEachSet(*this, [](CatalogKeySet &set) { set.ForgetCatalog(); });
}

qsizetype CatalogKeys::FileBytes() const
{
    qsizetype bytes = 0;
    ForEachSet(*this, [&bytes](const CatalogKeySet &set) { bytes += set.FileBytes(); });
    return bytes;
}
