#!/usr/bin/env python3
"""Writes data/catalog.sql: the rows of a fresh catalog that describes itself.

The catalog's own tables are record files of the driver (the system files),
presented as the tables of the system database KX. Run it again after a change
to data/schema.sql and commit both.
"""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCHEMA = (ROOT / "data" / "schema.sql").read_text()

SQL_TYPES = [
    # name, ODBC type, length, precision, prefix, suffix, create params,
    # nullable, case sensitive, searchable, unsigned, money, auto increment, radix, local type, remarks
    ("CHAR", "1", 254, 254, "'", "'", "length", 1, 1, 3, 0, 0, 0, 0, "STRING", "Fixed-length text"),
    ("VARCHAR", "12", 254, 254, "'", "'", "max length", 1, 1, 3, 0, 0, 0, 0, "STRING", "Variable-length text"),
    ("NUMERIC", "2", 18, 18, "", "", "precision,scale", 1, 0, 2, 0, 0, 0, 10, "ZONED", "Decimal digits held as text"),
    ("DECIMAL", "3", 16, 31, "", "", "precision,scale", 1, 0, 2, 0, 0, 0, 10, "PACKED_DECIMAL", "Packed decimal"),
    ("MONEY", "3", 8, 15, "", "", "", 1, 0, 2, 0, 1, 0, 10, "PACKED_DECIMAL", "Packed decimal amount of money"),
    ("TINYINT", "-6", 1, 3, "", "", "", 1, 0, 2, 0, 0, 0, 10, "BINARY_INTEGER", "One-byte integer"),
    ("SMALLINT", "5", 2, 5, "", "", "", 1, 0, 2, 0, 0, 0, 10, "BINARY_INTEGER", "Two-byte integer"),
    ("INTEGER", "4", 4, 10, "", "", "", 1, 0, 2, 0, 0, 0, 10, "BINARY_INTEGER", "Four-byte integer"),
    ("BIGINT", "-5", 8, 19, "", "", "", 1, 0, 2, 0, 0, 0, 10, "BINARY_INTEGER", "Eight-byte integer"),
    ("COUNTER", "4", 4, 10, "", "", "", 0, 0, 2, 1, 0, 1, 10, "UNSIGNED_INTEGER", "Incremental record counter"),
    ("REAL", "7", 4, 7, "", "", "", 1, 0, 2, 0, 0, 0, 10, "FLOAT", "Single-precision floating point"),
    ("DOUBLE", "8", 8, 15, "", "", "", 1, 0, 2, 0, 0, 0, 10, "FLOAT", "Double-precision floating point"),
    ("DATE", "9", 6, 10, "{d '", "'}", "", 1, 0, 2, 0, 0, 0, 0, "DATE", "Date"),
    ("TIME", "10", 6, 8, "{t '", "'}", "", 1, 0, 2, 0, 0, 0, 0, "TIME", "Time of day"),
    ("TIMESTAMP", "11", 16, 19, "{ts '", "'}", "", 1, 0, 2, 0, 0, 0, 0, "DATE", "Date and time"),
    ("BINARY", "-2", 254, 254, "0x", "", "length", 1, 0, 0, 0, 0, 0, 0, "BINARY_DATA", "Raw bytes"),
]

LOCAL_TYPES = [
    ("STRING", "CHAR", ";STRING;DEFAULT_LENGTH=10;MIN_LENGTH=1;MAX_LENGTH=254;", "Text padded with blanks"),
    ("ZONED", "NUMERIC", ";STRING;DEFAULT_LENGTH=10;MIN_LENGTH=1;MAX_LENGTH=18;DEFAULT_SCALE=0;MIN_SCALE=0;MAX_SCALE=9;", "Zoned decimal digits"),
    ("PACKED_DECIMAL", "DECIMAL", ";PACKED;DEFAULT_LENGTH=5;DEFAULT_PRECISION=1;MIN_LENGTH=1;MAX_LENGTH=16;DEFAULT_SCALE=2;MIN_SCALE=0;MAX_SCALE=9;", "Packed decimal, two digits a byte"),
    ("BINARY_INTEGER", "INTEGER", ";BINARY;INTEGER;DEFAULT_LENGTH=4;DEFAULT_PRECISION=1;MIN_LENGTH=1;MAX_LENGTH=8;", "Signed binary integer"),
    ("UNSIGNED_INTEGER", "INTEGER", ";BINARY;INTEGER;UNSIGNED;DEFAULT_LENGTH=4;DEFAULT_PRECISION=1;MIN_LENGTH=1;MAX_LENGTH=8;", "Unsigned binary integer"),
    ("FLOAT", "DOUBLE", ";BINARY;LENGTH=8;PRECISION=15;", "IEEE floating point"),
    ("DATE", "DATE", ";STRING;LENGTH=8;DEFAULT_FORMAT=YYYYMMDD;", "Date held as text"),
    ("TIME", "TIME", ";STRING;LENGTH=6;DEFAULT_FORMAT=HHMMSS;", "Time held as text"),
    ("BINARY_DATA", "BINARY", ";BINARY;DEFAULT_LENGTH=16;DEFAULT_PRECISION=16;MIN_LENGTH=1;MAX_LENGTH=254;", "Uninterpreted bytes"),
]

DRIVERS = ["", "SYSTEM", "DISAM", "RMS", "CISAM"]

# The two system files that hold no catalog table of their own.
EXTRA_SYSTEM_FILES = {
    "CNTRL": [("CONTROL_NAME", "VARCHAR", 32), ("CONTROL_VALUE", "INTEGER", 4)],
    "KEY": [("FILE_NAME", "VARCHAR", 32), ("KEY_NUMBER", "SMALLINT", 2), ("KEY_FIELDS", "VARCHAR", 254)],
}


def parse_schema():
    tables = {}
    for name, body in re.findall(r"CREATE TABLE (\w+) \((.*?)\n\);", SCHEMA, re.S):
        columns = []
        for line in body.strip().splitlines():
            line = line.strip().rstrip(",")
            if line.startswith("PRIMARY KEY"):
                continue
            column, sql_type = line.split()[:2]
            width = re.search(r"\((\d+)\)", sql_type)
            base = sql_type.split("(")[0]
            size = int(width.group(1)) if width else (4 if base == "INTEGER" else 2)
            columns.append((column, base, size))
        tables[name] = columns
    return tables


def quote(value):
    if isinstance(value, int):
        return str(value)
    return "'" + str(value).replace("'", "''") + "'"


def insert(table, values):
    return f"INSERT INTO {table} VALUES ({', '.join(quote(v) for v in values)});"


def field_rows(file_name, columns):
    rows, offset = [], 0
    for number, (column, base, size) in enumerate(columns, start=1):
        local_type = "STRING" if base == "VARCHAR" else "BINARY_INTEGER"
        precision = size if base == "VARCHAR" else (10 if size == 4 else 5)
        rows.append(insert("KX_FIELD", [file_name, number, column, local_type, offset, size, precision,
                                        0, 0, "", "", ""]))
        offset += size
    return rows, offset


def column_rows(table, columns):
    rows = []
    for number, (column, base, size) in enumerate(columns, start=1):
        sql_type = base
        precision = size if base == "VARCHAR" else (10 if size == 4 else 5)
        radix = 0 if base == "VARCHAR" else 10
        searchable = 3 if base == "VARCHAR" else 2
        rows.append(insert("KX_COLUMN", ["KX", table, number, column, column, sql_type, size, precision, 0,
                                         1, 0, 0, 1, 0, 0, 1 if base == "VARCHAR" else 0, searchable, radix,
                                         "", "", 0, 0, column]))
    return rows


def main():
    tables = parse_schema()
    out = ["-- The rows of a fresh catalog: the system database KX presents the",
           "-- catalog's own tables, which live in the system files. Written by",
           "-- tools/catalog-gen/make_catalog.py from data/schema.sql.", ""]
    out.append(insert("KX_DB", ["KX", "$KX", "SYSTEM", "", "", "The catalog of this data source", "KX"]))
    out.append(insert("KX_USER", ["ADMIN", "", "The catalog administrator"]))
    for driver in DRIVERS:
        out.append(insert("KX_DRIVER", [driver]))
    for row in SQL_TYPES:
        out.append(insert("KX_SQLDT", list(row)))
    for row in LOCAL_TYPES:
        out.append(insert("KX_LOCDT", list(row)))
    files = {name[3:]: columns for name, columns in tables.items()}
    files.update(EXTRA_SYSTEM_FILES)
    for file_name in sorted(files):
        rows, record_size = field_rows(file_name, files[file_name])
        out.append(insert("KX_FILE", [file_name, "$KX/" + file_name.lower(), record_size, "INDEXED", "FIXED",
                                      "System file"]))
        out.extend(rows)
    for table, columns in tables.items():
        file_name = table[3:]
        out.append(insert("KX_TABLE", ["KX", table, "SYSTEM TABLE", file_name, "$KX/" + file_name.lower(),
                                       len(columns), "", "Catalog table", table]))
        out.extend(column_rows(table, columns))
    out.append(insert("KX_DBPRV", ["ADMIN", "KX", "", "", 1, 1, 1, 1, "DATABASE", ""]))
    (ROOT / "data" / "catalog.sql").write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
