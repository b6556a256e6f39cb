/*
 * Keeps the collection in a function-local static, whose initialisation C++ makes thread-safe.
 */
#include "core/Connections.h"

CConnections &Connections()
{
    static CConnections connections;
    return connections;
}
