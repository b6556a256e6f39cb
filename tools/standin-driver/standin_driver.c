/*
 * Presents the SQLite ODBC driver as "Tolvaris ODBC".
 *
 * The administrator connects with "DSN=name;DATABASE=PUBS". The SQLite driver
 * would take DATABASE= as the path of its database file, so the two connect
 * functions drop that attribute and leave the data source's own Database
 * entry to name the catalog file. A file data source (FILEDSN=) names its
 * catalog file with CatalogFile=, which is handed on as the driver's Database.
 *
 * A data source whose entry says "NoSavepoints = 1" stands for a data source
 * without savepoints: its SAVEPOINT, RELEASE and ROLLBACK TO statements fail
 * as the data source would refuse them, and everything else runs as usual.
 * One whose entry says "FirstSavepointOnly = 1" takes the first SAVEPOINT of
 * each transaction and refuses every later one, as a data source that
 * refuses a savepoint at some moment does; the transaction ends with
 * SQLEndTran. One whose entry says "NoRowsOfValues = 1" refuses to prepare
 * or run an INSERT with more than one row of values (INSERT ... VALUES
 * (...), (...)), as the many drivers that take one row to an INSERT do; the
 * setting goes with either of the others. One whose entry says
 * "NoInsertSelect = 1" refuses to prepare or run an INSERT whose rows come
 * from a query (INSERT INTO ... SELECT ...), as drivers that take only rows
 * of values do; it too goes with the others. One whose entry says
 * "NoScalarFunctions = 1" refuses every statement that calls a function by
 * the ODBC escape ({fn ...}), as drivers that know none of them do; it goes
 * with the others as well. One whose entry says
 * "DescribeBeforeRun = Nothing" answers no result column for a statement
 * prepared and not yet run, and one whose entry says "DescribeBeforeRun =
 * Refused" fails to count or describe its columns then, as the drivers that
 * learn a result only from its run do; once the statement has run, both
 * describe it as usual. One whose entry says "DescribeBeforeRun = Never"
 * answers no result column even once the statement has run, as a data
 * source that can tell nothing of an object's columns would. This setting
 * too goes with the others. The adapter
 * follows which statements belong to such a connection from their
 * allocation to their release.
 *
 * Every other entry point resolves to the SQLite driver itself through the
 * link dependency.
 */
#include <ctype.h>
#include <dlfcn.h>
#include <odbcinst.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sql.h>
#include <sqlext.h>

typedef SQLRETURN (*DriverConnectFn)(SQLHDBC, SQLHWND, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT,
                                     SQLSMALLINT *, SQLUSMALLINT);
typedef SQLRETURN (*ConnectFn)(SQLHDBC, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT, SQLCHAR *, SQLSMALLINT);
typedef SQLRETURN (*DisconnectFn)(SQLHDBC);
typedef SQLRETURN (*AllocHandleFn)(SQLSMALLINT, SQLHANDLE, SQLHANDLE *);
typedef SQLRETURN (*FreeHandleFn)(SQLSMALLINT, SQLHANDLE);
typedef SQLRETURN (*AllocStmtFn)(SQLHDBC, SQLHSTMT *);
typedef SQLRETURN (*FreeStmtFn)(SQLHSTMT, SQLUSMALLINT);
typedef SQLRETURN (*StatementTextFn)(SQLHSTMT, SQLCHAR *, SQLINTEGER);
typedef SQLRETURN (*EndTranFn)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT);
typedef SQLRETURN (*TransactFn)(SQLHENV, SQLHDBC, SQLUSMALLINT);
typedef SQLRETURN (*ExecuteFn)(SQLHSTMT);
typedef SQLRETURN (*NumResultColsFn)(SQLHSTMT, SQLSMALLINT *);
typedef SQLRETURN (*DescribeColFn)(SQLHSTMT, SQLUSMALLINT, SQLCHAR *, SQLSMALLINT, SQLSMALLINT *, SQLSMALLINT *,
                                   SQLULEN *, SQLSMALLINT *, SQLSMALLINT *);

static size_t text_length(const SQLCHAR *text, SQLSMALLINT length)
{
    if (text == NULL)
        return 0;
    return length == SQL_NTS ? strlen((const char *)text) : (size_t)length;
}

/* The value of one attribute of a connect string, NULL when it is absent. */
static char *attribute_value(const SQLCHAR *in, SQLSMALLINT in_length, const char *name)
{
    size_t length = text_length(in, in_length);
    size_t name_length = strlen(name);
    size_t pos = 0;
    while (pos < length) {
        size_t end = pos;
        while (end < length && in[end] != ';')
            ++end;
        const char *start = (const char *)in + pos;
        size_t item = end - pos;
        while (item > 0 && (*start == ' ' || *start == '\t')) {
            ++start;
            --item;
        }
        if (item > name_length && start[name_length] == '=' && strncasecmp(start, name, name_length) == 0) {
            char *value = malloc(item - name_length);
            if (value != NULL) {
                memcpy(value, start + name_length + 1, item - name_length - 1);
                value[item - name_length - 1] = '\0';
            }
            return value;
        }
        pos = end + 1;
    }
    return NULL;
}

/* Which savepoints a data source refuses. */
enum savepoint_rule { TAKES_EVERY_SAVEPOINT, REFUSES_EVERY_SAVEPOINT, TAKES_FIRST_SAVEPOINT_ONLY };

/* What a data source tells of a prepared statement's result before the
   statement runs. */
enum describe_rule {
    DESCRIBES_BEFORE_RUN,
    DESCRIBES_NOTHING_BEFORE_RUN,
    REFUSES_DESCRIBE_BEFORE_RUN,
    DESCRIBES_NOTHING_EVER
};

/* What a data source refuses. */
struct refusals {
    enum savepoint_rule savepoints;
    int rows_of_values;
    enum describe_rule describing;
    int insert_select;
    int scalar_functions;
};

/* Connections of data sources that refuse some statements, and their
   statements: owner is the connection a statement belongs to, a connection
   its own. */
struct refusing_handle {
    SQLHANDLE handle;
    SQLHANDLE owner;
    struct refusals rule;
    /* On a connection: whether its transaction has had its first savepoint. */
    int taken;
    /* On a statement: whether it has run since it was last prepared. */
    int run;
    struct refusing_handle *next;
};

static struct refusing_handle *refusing_handles = NULL;

static struct refusing_handle *refusing_handle_of(SQLHANDLE handle)
{
    for (struct refusing_handle *entry = refusing_handles; entry != NULL; entry = entry->next) {
        if (entry->handle == handle)
            return entry;
    }
    return NULL;
}

static void refuse_statements(SQLHANDLE handle, SQLHANDLE owner, struct refusals rule)
{
    struct refusing_handle *entry = malloc(sizeof *entry);
    if (entry == NULL)
        return;
    entry->handle = handle;
    entry->owner = owner;
    entry->rule = rule;
    entry->taken = 0;
    entry->run = 0;
    entry->next = refusing_handles;
    refusing_handles = entry;
}

/* A statement of a connection that refuses statements follows its rule. */
static void follow_connection(SQLHANDLE connection, SQLHANDLE statement)
{
    const struct refusing_handle *entry = refusing_handle_of(connection);
    if (entry != NULL)
        refuse_statements(statement, connection, entry->rule);
}

/* The next transaction of the connection, or of every connection when it
   is NULL, may take its first savepoint again. */
static void transaction_ended(SQLHANDLE connection)
{
    for (struct refusing_handle *entry = refusing_handles; entry != NULL; entry = entry->next) {
        if (connection == NULL || entry->handle == connection)
            entry->taken = 0;
    }
}

/* Forgets a handle, and with a connection every statement of it. */
static void forget_handle(SQLHANDLE handle)
{
    struct refusing_handle **link = &refusing_handles;
    while (*link != NULL) {
        struct refusing_handle *entry = *link;
        if (entry->handle == handle || entry->owner == handle) {
            *link = entry->next;
            free(entry);
        } else {
            link = &entry->next;
        }
    }
}

static int setting_is_on(const char *dsn, const char *name)
{
    char setting[8] = "";
    SQLGetPrivateProfileString(dsn, name, "", setting, sizeof setting, "odbc.ini");
    return strcmp(setting, "1") == 0;
}

static enum describe_rule describe_rule_of(const char *dsn)
{
    char setting[16] = "";
    SQLGetPrivateProfileString(dsn, "DescribeBeforeRun", "", setting, sizeof setting, "odbc.ini");
    if (strcasecmp(setting, "Nothing") == 0)
        return DESCRIBES_NOTHING_BEFORE_RUN;
    if (strcasecmp(setting, "Refused") == 0)
        return REFUSES_DESCRIBE_BEFORE_RUN;
    if (strcasecmp(setting, "Never") == 0)
        return DESCRIBES_NOTHING_EVER;
    return DESCRIBES_BEFORE_RUN;
}

static void note_data_source(SQLHDBC dbc, const char *dsn)
{
    if (dsn == NULL || *dsn == '\0')
        return;
    struct refusals rule = {TAKES_EVERY_SAVEPOINT, setting_is_on(dsn, "NoRowsOfValues"), describe_rule_of(dsn),
                            setting_is_on(dsn, "NoInsertSelect"), setting_is_on(dsn, "NoScalarFunctions")};
    if (setting_is_on(dsn, "NoSavepoints"))
        rule.savepoints = REFUSES_EVERY_SAVEPOINT;
    else if (setting_is_on(dsn, "FirstSavepointOnly"))
        rule.savepoints = TAKES_FIRST_SAVEPOINT_ONLY;
    if (rule.savepoints != TAKES_EVERY_SAVEPOINT || rule.rows_of_values || rule.describing != DESCRIBES_BEFORE_RUN ||
        rule.insert_select || rule.scalar_functions)
        refuse_statements(dbc, dbc, rule);
}

/* Whether the text is a word followed by a blank or its end; advances past
   the word and the blanks after it. */
static int next_word_is(const char **text, const char *end, const char *word)
{
    size_t length = strlen(word);
    const char *at = *text;
    if ((size_t)(end - at) < length || strncasecmp(at, word, length) != 0)
        return 0;
    at += length;
    if (at < end && !isspace((unsigned char)*at))
        return 0;
    while (at < end && isspace((unsigned char)*at))
        ++at;
    *text = at;
    return 1;
}

enum savepoint_statement { NO_SAVEPOINT_STATEMENT, SETS_SAVEPOINT, ENDS_SAVEPOINT };

/* SAVEPOINT name sets one; RELEASE [SAVEPOINT] name and ROLLBACK
   [TRANSACTION] TO ... end one. */
static enum savepoint_statement savepoint_statement_of(const SQLCHAR *sql, SQLINTEGER sql_length)
{
    const char *text = (const char *)sql;
    const char *end = text + (sql_length == SQL_NTS ? (SQLINTEGER)strlen(text) : sql_length);
    while (text < end && isspace((unsigned char)*text))
        ++text;
    if (next_word_is(&text, end, "SAVEPOINT"))
        return SETS_SAVEPOINT;
    if (next_word_is(&text, end, "RELEASE"))
        return ENDS_SAVEPOINT;
    if (!next_word_is(&text, end, "ROLLBACK"))
        return NO_SAVEPOINT_STATEMENT;
    next_word_is(&text, end, "TRANSACTION");
    return next_word_is(&text, end, "TO") ? ENDS_SAVEPOINT : NO_SAVEPOINT_STATEMENT;
}

static int is_name_character(char c) { return isalnum((unsigned char)c) || c == '_'; }

/* The text after the word INSERT that begins the statement, its end set in
   end; NULL when the statement is no INSERT. */
static const char *after_insert(const SQLCHAR *sql, SQLINTEGER sql_length, const char **end)
{
    const char *text = (const char *)sql;
    *end = text + (sql_length == SQL_NTS ? (SQLINTEGER)strlen(text) : sql_length);
    while (text < *end && isspace((unsigned char)*text))
        ++text;
    return next_word_is(&text, *end, "INSERT") ? text : NULL;
}

/* Whether a keyword starts at at, a word of its own, within text. */
static int keyword_at(const char *text, const char *at, const char *end, const char *word)
{
    const size_t length = strlen(word);
    return (at == text || !is_name_character(at[-1])) && (size_t)(end - at) >= length &&
           strncasecmp(at, word, length) == 0 && ((size_t)(end - at) == length || !is_name_character(at[length]));
}

/* The shapes of an INSERT that some data sources refuse. */
enum insert_shape { INSERT_PLAIN = 0, INSERT_ROWS_OF_VALUES = 1, INSERT_SELECTED_ROWS = 2 };

/* Which of those shapes the statement has: VALUES holding more than one
   row (a row's closing bracket followed by a comma), or rows that come from
   a query (SELECT); either outside quotes and brackets. */
static enum insert_shape insert_shape_of(const SQLCHAR *sql, SQLINTEGER sql_length)
{
    const char *end = NULL;
    const char *text = after_insert(sql, sql_length, &end);
    if (!text)
        return INSERT_PLAIN;
    int depth = 0;
    int in_values = 0;
    int after_row = 0;
    char quote = 0;
    for (const char *at = text; at < end; ++at) {
        const char c = *at;
        if (quote != 0) {
            /* A doubled quote closes the text and opens it again. */
            if (c == quote)
                quote = 0;
            continue;
        }
        if (isspace((unsigned char)c))
            continue;
        if (after_row && c == ',')
            return INSERT_ROWS_OF_VALUES;
        after_row = 0;
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth > 0 && --depth == 0 && in_values)
                after_row = 1;
        } else if (depth == 0 && !in_values && keyword_at(text, at, end, "VALUES")) {
            in_values = 1;
            at += 5;
        } else if (depth == 0 && !in_values && keyword_at(text, at, end, "SELECT")) {
            return INSERT_SELECTED_ROWS;
        }
    }
    return INSERT_PLAIN;
}

/* Whether the statement calls a function by the ODBC escape: "{fn" outside
   quotes. */
static int calls_scalar_function(const SQLCHAR *sql, SQLINTEGER sql_length)
{
    const char *text = (const char *)sql;
    const size_t length = sql_length == SQL_NTS ? strlen(text) : (size_t)sql_length;
    char quote = 0;
    for (size_t at = 0; at < length; ++at) {
        const char c = text[at];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c != '{')
            continue;
        size_t next = at + 1;
        while (next < length && isspace((unsigned char)text[next]))
            ++next;
        if (next + 2 <= length && strncasecmp(text + next, "fn", 2) == 0 &&
            (next + 2 == length || !is_name_character(text[next + 2])))
            return 1;
    }
    return 0;
}

/* The data source's own refusals: a statement it fails to prepare, naming
   why. */
static SQLCHAR refused_savepoint[] = "SELECT savepoints_are_not_supported()";
static SQLCHAR refused_rows_of_values[] = "SELECT rows_of_values_are_not_supported()";
static SQLCHAR refused_insert_select[] = "SELECT insert_select_is_not_supported()";
static SQLCHAR refused_scalar_function[] = "SELECT scalar_functions_are_not_supported()";

/* The refusal of the statement, run on a handle of a connection that
   refuses some statements; NULL when the data source takes it. */
static SQLCHAR *refusal_of(const struct refusing_handle *statement, const SQLCHAR *sql, SQLINTEGER sql_length)
{
    if (statement->rule.rows_of_values && insert_shape_of(sql, sql_length) == INSERT_ROWS_OF_VALUES)
        return refused_rows_of_values;
    if (statement->rule.insert_select && insert_shape_of(sql, sql_length) == INSERT_SELECTED_ROWS)
        return refused_insert_select;
    if (statement->rule.scalar_functions && calls_scalar_function(sql, sql_length))
        return refused_scalar_function;
    const enum savepoint_statement kind = savepoint_statement_of(sql, sql_length);
    if (kind == NO_SAVEPOINT_STATEMENT || statement->rule.savepoints == TAKES_EVERY_SAVEPOINT)
        return NULL;
    if (statement->rule.savepoints == REFUSES_EVERY_SAVEPOINT)
        return refused_savepoint;
    struct refusing_handle *connection = refusing_handle_of(statement->owner);
    if (kind != SETS_SAVEPOINT || connection == NULL)
        return NULL;
    if (connection->taken)
        return refused_savepoint;
    connection->taken = 1;
    return NULL;
}

/* Every statement the program runs passes here: the SQLite driver's entry
   point is looked up once, not per statement. runs tells whether the entry
   point runs the text or only prepares it. */
static SQLRETURN run_statement_text(const char *entry_point, StatementTextFn *resolved, SQLHSTMT stmt, SQLCHAR *sql,
                                    SQLINTEGER sql_length, int runs)
{
    if (*resolved == NULL)
        *(void **)resolved = dlsym(RTLD_NEXT, entry_point);
    StatementTextFn real = *resolved;
    if (real == NULL)
        return SQL_ERROR;
    struct refusing_handle *refusing = sql != NULL ? refusing_handle_of(stmt) : NULL;
    SQLCHAR *refusal = refusing != NULL ? refusal_of(refusing, sql, sql_length) : NULL;
    const SQLRETURN rc = real(stmt, refusal != NULL ? refusal : sql, refusal != NULL ? SQL_NTS : sql_length);
    if (refusing != NULL)
        refusing->run = runs && (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA);
    return rc;
}

/* Whether the statement's result is still unknown to a data source that
   learns it only from the statement's run, or learns nothing of it. */
static const struct refusing_handle *undescribed(SQLHSTMT stmt)
{
    const struct refusing_handle *entry = refusing_handle_of(stmt);
    if (entry == NULL || entry->rule.describing == DESCRIBES_BEFORE_RUN)
        return NULL;
    if (entry->run && entry->rule.describing != DESCRIBES_NOTHING_EVER)
        return NULL;
    return entry;
}

/* The refusal is the SQLite driver's own, of a column the statement does
   not have: a real diagnostic on the statement, as the data source's
   refusal leaves one. */
static SQLRETURN refuse_description(SQLHSTMT stmt)
{
    DescribeColFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLDescribeCol");
    if (real == NULL)
        return SQL_ERROR;
    SQLCHAR name[8];
    SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    const SQLRETURN rc = real(stmt, 0xFFFF, name, sizeof name, &name_length, &type, &size, &digits, &nullable);
    return SQL_SUCCEEDED(rc) ? SQL_ERROR : rc;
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
    if (SQL_SUCCEEDED(rc)) {
        char *dsn = attribute_value(in, in_length, "DSN");
        note_data_source(dbc, dsn);
        free(dsn);
    }
    return rc;
}

SQLRETURN SQL_API SQLConnect(SQLHDBC dbc, SQLCHAR *dsn, SQLSMALLINT dsn_length, SQLCHAR *user,
                             SQLSMALLINT user_length, SQLCHAR *password, SQLSMALLINT password_length)
{
    ConnectFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLConnect");
    if (real == NULL)
        return SQL_ERROR;
    SQLRETURN rc = real(dbc, dsn, dsn_length, user, user_length, password, password_length);
    if (SQL_SUCCEEDED(rc) && dsn != NULL) {
        size_t length = text_length(dsn, dsn_length);
        char *name = malloc(length + 1);
        if (name != NULL) {
            memcpy(name, dsn, length);
            name[length] = '\0';
            note_data_source(dbc, name);
            free(name);
        }
    }
    return rc;
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC dbc)
{
    DisconnectFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLDisconnect");
    if (real == NULL)
        return SQL_ERROR;
    forget_handle(dbc);
    return real(dbc);
}

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE *output)
{
    AllocHandleFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLAllocHandle");
    if (real == NULL)
        return SQL_ERROR;
    SQLRETURN rc = real(type, input, output);
    if (SQL_SUCCEEDED(rc) && type == SQL_HANDLE_STMT)
        follow_connection(input, *output);
    return rc;
}

/* The driver manager allocates and frees statements by the ODBC 2 calls
   or the ODBC 3 ones, depending on what it makes of the driver. */
SQLRETURN SQL_API SQLAllocStmt(SQLHDBC dbc, SQLHSTMT *stmt)
{
    AllocStmtFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLAllocStmt");
    if (real == NULL)
        return SQL_ERROR;
    SQLRETURN rc = real(dbc, stmt);
    if (SQL_SUCCEEDED(rc))
        follow_connection(dbc, *stmt);
    return rc;
}

SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT stmt, SQLUSMALLINT option)
{
    FreeStmtFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLFreeStmt");
    if (real == NULL)
        return SQL_ERROR;
    if (option == SQL_DROP)
        forget_handle(stmt);
    return real(stmt, option);
}

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle)
{
    FreeHandleFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLFreeHandle");
    if (real == NULL)
        return SQL_ERROR;
    forget_handle(handle);
    return real(type, handle);
}

/* Transactions end by the ODBC 3 call or the ODBC 2 one, as with
   statements. */
SQLRETURN SQL_API SQLEndTran(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT completion)
{
    EndTranFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLEndTran");
    if (real == NULL)
        return SQL_ERROR;
    transaction_ended(type == SQL_HANDLE_DBC ? handle : NULL);
    return real(type, handle, completion);
}

SQLRETURN SQL_API SQLTransact(SQLHENV env, SQLHDBC dbc, SQLUSMALLINT completion)
{
    TransactFn real;
    *(void **)&real = dlsym(RTLD_NEXT, "SQLTransact");
    if (real == NULL)
        return SQL_ERROR;
    transaction_ended(dbc);
    return real(env, dbc, completion);
}

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT stmt, SQLCHAR *sql, SQLINTEGER sql_length)
{
    static StatementTextFn real = NULL;
    return run_statement_text("SQLExecDirect", &real, stmt, sql, sql_length, 1);
}

SQLRETURN SQL_API SQLPrepare(SQLHSTMT stmt, SQLCHAR *sql, SQLINTEGER sql_length)
{
    static StatementTextFn real = NULL;
    return run_statement_text("SQLPrepare", &real, stmt, sql, sql_length, 0);
}

SQLRETURN SQL_API SQLExecute(SQLHSTMT stmt)
{
    static ExecuteFn real = NULL;
    if (real == NULL)
        *(void **)&real = dlsym(RTLD_NEXT, "SQLExecute");
    if (real == NULL)
        return SQL_ERROR;
    const SQLRETURN rc = real(stmt);
    struct refusing_handle *refusing = refusing_handle_of(stmt);
    if (refusing != NULL && (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA))
        refusing->run = 1;
    return rc;
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT stmt, SQLSMALLINT *count)
{
    static NumResultColsFn real = NULL;
    if (real == NULL)
        *(void **)&real = dlsym(RTLD_NEXT, "SQLNumResultCols");
    if (real == NULL)
        return SQL_ERROR;
    const struct refusing_handle *unknown = undescribed(stmt);
    if (unknown == NULL)
        return real(stmt, count);
    if (unknown->rule.describing == REFUSES_DESCRIBE_BEFORE_RUN)
        return refuse_description(stmt);
    if (count != NULL)
        *count = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLCHAR *name, SQLSMALLINT name_max,
                                 SQLSMALLINT *name_length, SQLSMALLINT *type, SQLULEN *size, SQLSMALLINT *digits,
                                 SQLSMALLINT *nullable)
{
    static DescribeColFn real = NULL;
    if (real == NULL)
        *(void **)&real = dlsym(RTLD_NEXT, "SQLDescribeCol");
    if (real == NULL)
        return SQL_ERROR;
    /* A statement that has no columns yet has none to describe either. */
    if (undescribed(stmt) != NULL)
        return refuse_description(stmt);
    return real(stmt, column, name, name_max, name_length, type, size, digits, nullable);
}
