/*
 * Presents the SQLite ODBC driver as "Tolvaris ODBC".
 *
 * The administrator connects with "DSN=name;DATABASE=PUBS". The SQLite driver
 * would take DATABASE= as the path of its database file, so the two connect
 * functions drop that attribute and leave the data source's own Database
 * entry to name the catalog file. A file data source (FILEDSN=) names its
 * catalog file with CatalogFile=, which is handed on as the driver's Database.
 * Every other entry point resolves to the SQLite driver itself through the
 * link dependency.
 */
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sql.h>
#include <sqlext.h>

typedef SQLRETURN (*DriverConnectFn)(SQLHDBC, SQLHWND, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT,
                                     SQLSMALLINT *, SQLUSMALLINT);
typedef SQLRETURN (*ConnectFn)(SQLHDBC, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT);

static size_t text_length(const SQLCHAR *text, SQLSMALLINT length)
{
    if (text == NULL)
        return 0;
    return length == SQL_NTS ? strlen((const char *)text) : (size_t)length;
}

/* Copies the attributes of a connect string, leaving out DATABASE=...; and
   renaming CATALOGFILE= to Database=. */
static char *without_database_attribute(const SQLCHAR *in, SQLSMALLINT in_length)
{
    size_t length = text_length(in, in_length);
    /* Room for renaming every attribute: "Database=" is shorter than "CatalogFile=". */
    char *out = malloc(length + 1);
    size_t written = 0;
    size_t pos = 0;
    if (out == NULL)
        return NULL;
    while (pos < length) {
        size_t end = pos;
        int braces = 0;
        while (end < length && (braces || in[end] != ';')) {
            if (in[end] == '{')
                braces = 1;
            else if (in[end] == '}')
                braces = 0;
            ++end;
        }
        size_t item = end - pos;
        const char *start = (const char *)in + pos;
        while (item > 0 && (*start == ' ' || *start == '\t')) {
            ++start;
            --item;
        }
        const int is_database = item >= 9 && strncasecmp(start, "DATABASE=", 9) == 0;
        const int is_catalog_file = item >= 12 && strncasecmp(start, "CATALOGFILE=", 12) == 0;
        if (item > 0 && !is_database) {
            if (written > 0)
                out[written++] = ';';
            if (is_catalog_file) {
                memcpy(out + written, "Database=", 9);
                written += 9;
                start += 12;
                item -= 12;
            }
            memcpy(out + written, start, item);
            written += item;
        }
        pos = end + 1;
    }
    out[written] = '\0';
    return out;
}

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC dbc, SQLHWND window, SQLCHAR *in, SQLSMALLINT in_length, SQLCHAR *out,
                                   SQLSMALLINT out_max, SQLSMALLINT *out_length, SQLUSMALLINT completion)
{
    DriverConnectFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLDriverConnect");
    if (real == NULL)
        return SQL_ERROR;
    char *filtered = without_database_attribute(in, in_length);
    if (filtered == NULL)
        return SQL_ERROR;
    SQLRETURN rc = real(dbc, window, (SQLCHAR *)filtered, SQL_NTS, out, out_max, out_length, completion);
    free(filtered);
    return rc;
}

SQLRETURN SQL_API SQLConnect(SQLHDBC dbc, SQLCHAR *dsn, SQLSMALLINT dsn_length, SQLCHAR *user,
                             SQLSMALLINT user_length, SQLCHAR *password, SQLSMALLINT password_length)
{
    ConnectFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLConnect");
    if (real == NULL)
        return SQL_ERROR;
    return real(dbc, dsn, dsn_length, user, user_length, password, password_length);
}
