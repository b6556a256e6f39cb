#include "editors/columns/ColumnEditors.h"

void RegisterColumnEditors()
{
}
