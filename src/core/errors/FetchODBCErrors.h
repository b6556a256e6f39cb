#pragma once

#include "core/dao/DaoError.h"

#include <QString>

// The ODBC error listing of one failure, as the error dialog, the connection
// cache and Clear Catalog show it: every driver-manager error except the
// closing "ODBC--call failed." entry, with the error numbers of the D-ISAM
// record-file library explained in words. Pass the errors of the failure
// being reported (RuntimeError::Errors()). Line breaks are carriage return and
// line feed; the listing begins with one, or is "" when nothing is listed.
QString FetchODBCErrors(const DaoErrors &errors);
