#pragma once

class PlainConnection;

// The floor of Clear Catalog: every row that is not the catalog's own
// (the system database KX, the system files, the administrator ADMIN)
// deleted, one DELETE per catalog table, in one transaction.
namespace ClearFloor {

void ClearCatalog(PlainConnection &connection);

}
