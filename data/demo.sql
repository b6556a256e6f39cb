-- A demo catalog: a few ordinary databases, tables, files and users on top
-- of a fresh catalog. Some names and remarks carry an apostrophe or a
-- letter outside ASCII, as real catalogs do. Passwords and database user
-- names are as the program writes them: upper case.

INSERT INTO KX_FILE VALUES ('CUSTOMER', '/data/sales/customer.dat', 86, 'INDEXED', 'FIXED', 'Customers of the sales office');
INSERT INTO KX_FIELD VALUES ('CUSTOMER', 1, 'CUST_NO', 'BINARY_INTEGER', 0, 4, 10, 0, 0, '', '', 'Customer number');
INSERT INTO KX_FIELD VALUES ('CUSTOMER', 2, 'CUST_NAME', 'STRING', 4, 40, 40, 0, 0, '', '', 'Trading name');
INSERT INTO KX_FIELD VALUES ('CUSTOMER', 3, 'CITY', 'STRING', 44, 30, 30, 0, 0, '', 'Zürich', 'Head office''s city');
INSERT INTO KX_FIELD VALUES ('CUSTOMER', 4, 'OPENED', 'DATE', 74, 8, 8, 0, 0, 'YYYYMMDD', '', '');
INSERT INTO KX_FIELD VALUES ('CUSTOMER', 5, 'CREDIT', 'PACKED_DECIMAL', 82, 4, 8, 2, 1, '', '0', 'Credit limit, encrypted');

INSERT INTO KX_FILE VALUES ('ORDERS', '/data/sales/orders.dat', 22, 'INDEXED', 'FIXED', 'Order headers');
INSERT INTO KX_FIELD VALUES ('ORDERS', 1, 'ORDER_NO', 'UNSIGNED_INTEGER', 0, 4, 10, 0, 0, '', '', '');
INSERT INTO KX_FIELD VALUES ('ORDERS', 2, 'CUST_NO', 'BINARY_INTEGER', 4, 4, 10, 0, 0, '', '', '');
INSERT INTO KX_FIELD VALUES ('ORDERS', 3, 'ORDER_DATE', 'DATE', 8, 8, 8, 0, 0, 'YYYYMMDD', '', '');
INSERT INTO KX_FIELD VALUES ('ORDERS', 4, 'AMOUNT', 'PACKED_DECIMAL', 16, 6, 12, 2, 0, '', '', '');

INSERT INTO KX_FILE VALUES ('O''BRIEN_LOG', '/data/audit/obrien.log', 48, 'SEQUENTIAL', 'VARIABLE', 'Mr O''Brien''s audit trail');
INSERT INTO KX_FIELD VALUES ('O''BRIEN_LOG', 1, 'LOGGED_AT', 'DATE', 0, 8, 8, 0, 0, 'YYYYMMDD', '', '');
INSERT INTO KX_FIELD VALUES ('O''BRIEN_LOG', 2, 'MESSAGE', 'STRING', 8, 40, 40, 0, 0, '', '', '');


INSERT INTO KX_DB VALUES ('SALES', '/data/sales', 'DISAM', '', '', 'The sales office''s books', 'SALES');
INSERT INTO KX_DB VALUES ('MÜNCHEN', '/data/muenchen', 'RMS', '', '', 'Branch in München', 'MÜNCHEN');
INSERT INTO KX_DB VALUES ('O''HARA', '/data/ohara', 'DISAM', '', '', 'Database whose name holds an apostrophe', 'O''HARA');

INSERT INTO KX_TABLE VALUES ('SALES', 'CUSTOMERS', 'TABLE', 'CUSTOMER', '/data/sales/customer.dat', 5, '', 'All customers', 'CUSTOMERS');
INSERT INTO KX_COLUMN VALUES ('SALES', 'CUSTOMERS', 1, 'CUST_NO', 'CUST_NO', 'INTEGER', 4, 10, 0, 0, 0, 1, 1, 0, 0, 0, 2, 10, '', 'Customer number', 0, 0, 'CUST_NO');
INSERT INTO KX_COLUMN VALUES ('SALES', 'CUSTOMERS', 2, 'CUST_NAME', 'CUST_NAME', 'CHAR', 40, 40, 0, 1, 0, 1, 1, 0, 0, 1, 3, 0, '', '', 0, 0, 'CUST_NAME');
INSERT INTO KX_COLUMN VALUES ('SALES', 'CUSTOMERS', 3, 'CITY', 'CITY', 'CHAR', 30, 30, 0, 1, 0, 1, 1, 0, 0, 1, 3, 0, 'Zürich', '', 0, 0, 'CITY');
INSERT INTO KX_COLUMN VALUES ('SALES', 'CUSTOMERS', 4, 'OPENED', 'OPENED', 'DATE', 6, 10, 0, 1, 0, 1, 1, 0, 0, 0, 2, 0, '', '', 0, 0, 'OPENED');
INSERT INTO KX_COLUMN VALUES ('SALES', 'CUSTOMERS', 5, 'CREDIT', 'CREDIT', 'DECIMAL', 4, 8, 2, 1, 0, 1, 1, 1, 0, 0, 2, 10, '0', 'Credit limit', 0, 0, 'CREDIT');
INSERT INTO KX_COLUMN VALUES ('SALES', 'CUSTOMERS', 1, 'ROWID', '', 'INTEGER', 4, 10, 0, 0, 0, 0, 1, 0, 0, 0, 2, 10, '', 'CUST_NO', 0, 6, 'ROWID');

INSERT INTO KX_TABLE VALUES ('SALES', 'ORDERS', 'TABLE', 'ORDERS', '/data/sales/orders.dat', 4, 'AMOUNT > 0', 'Orders with an amount', 'ORDERS');
INSERT INTO KX_COLUMN VALUES ('SALES', 'ORDERS', 1, 'ORDER_NO', 'ORDER_NO', 'INTEGER', 4, 10, 0, 0, 1, 1, 1, 0, 0, 0, 2, 10, '', '', 0, 0, 'ORDER_NO');
INSERT INTO KX_COLUMN VALUES ('SALES', 'ORDERS', 2, 'CUST_NO', 'CUST_NO', 'INTEGER', 4, 10, 0, 0, 0, 1, 1, 0, 0, 0, 2, 10, '', '', 0, 0, 'CUST_NO');
INSERT INTO KX_COLUMN VALUES ('SALES', 'ORDERS', 3, 'ORDER_DATE', 'ORDER_DATE', 'DATE', 6, 10, 0, 1, 0, 1, 1, 0, 0, 0, 2, 0, '', '', 0, 0, 'ORDER_DATE');
INSERT INTO KX_COLUMN VALUES ('SALES', 'ORDERS', 4, 'AMOUNT', 'AMOUNT', 'DECIMAL', 6, 12, 2, 1, 0, 1, 1, 1, 0, 0, 2, 10, '', '', 0, 0, 'AMOUNT');

INSERT INTO KX_TABLE VALUES ('O''HARA', 'O''BRIEN''S LOG', 'TABLE', 'O''BRIEN_LOG', '/data/audit/obrien.log', 2, '', 'Mr O''Brien''s log', 'O''BRIEN''S LOG');
INSERT INTO KX_COLUMN VALUES ('O''HARA', 'O''BRIEN''S LOG', 1, 'LOGGED_AT', 'LOGGED_AT', 'DATE', 6, 10, 0, 1, 0, 1, 1, 0, 0, 0, 2, 0, '', '', 0, 0, 'LOGGED_AT');
INSERT INTO KX_COLUMN VALUES ('O''HARA', 'O''BRIEN''S LOG', 2, 'MESSAGE', 'MESSAGE', 'CHAR', 40, 40, 0, 1, 0, 1, 1, 0, 0, 1, 3, 0, '', 'What happened', 0, 0, 'MESSAGE');

INSERT INTO KX_TABLE VALUES ('MÜNCHEN', 'KUNDEN', 'TABLE', 'CUSTOMER', '/data/muenchen/kunden.dat', 2, '', 'Kunden in München', 'KUNDEN');
INSERT INTO KX_COLUMN VALUES ('MÜNCHEN', 'KUNDEN', 1, 'KUNDENNUMMER', 'CUST_NO', 'INTEGER', 4, 10, 0, 0, 0, 1, 1, 0, 0, 0, 2, 10, '', '', 0, 0, 'KUNDENNUMMER');
INSERT INTO KX_COLUMN VALUES ('MÜNCHEN', 'KUNDEN', 2, 'STRAßE', 'CITY', 'CHAR', 30, 30, 0, 1, 0, 1, 1, 0, 0, 1, 3, 0, '', 'Straße und Ort', 0, 0, 'STRAßE');

INSERT INTO KX_USER VALUES ('CLERK', 'CLERK-PW', 'Enters orders');
INSERT INTO KX_USER VALUES ('D''ARCY', 'SECRET', 'Auditor, reads everything');
INSERT INTO KX_USER VALUES ('JÖRG', 'PASSWORT', 'Branch manager in München');

INSERT INTO KX_DBPRV VALUES ('ADMIN', 'SALES', '', '', 1, 1, 1, 1, 'DATABASE', '');
INSERT INTO KX_DBPRV VALUES ('CLERK', 'SALES', 'CLERK', 'DB-PW', 1, 1, 1, 0, 'TABLE', 'Table rights below');
INSERT INTO KX_DBPRV VALUES ('D''ARCY', 'SALES', '', '', 1, 0, 0, 0, 'DATABASE', 'Read only');
INSERT INTO KX_DBPRV VALUES ('D''ARCY', 'O''HARA', '', '', 1, 0, 0, 0, 'DATABASE', '');
INSERT INTO KX_DBPRV VALUES ('JÖRG', 'MÜNCHEN', 'JOERG', 'GEHEIM', 1, 1, 1, 1, 'DATABASE', '');

INSERT INTO KX_TBLPRV VALUES ('SALES', 'ORDERS', 'CLERK', 1, 1, 1, 0, 'May not delete orders');
INSERT INTO KX_TBLPRV VALUES ('SALES', 'CUSTOMERS', 'CLERK', 1, 0, 0, 0, '');

-- Data tables behind some of the demo's catalog tables, under the names by
-- which the data source serves them (database, "_", table), so that a
-- table's data can be looked at.
CREATE TABLE SALES_CUSTOMERS (CUST_NO INTEGER, CUST_NAME VARCHAR(40), CITY VARCHAR(30), OPENED DATE, CREDIT DECIMAL);
INSERT INTO SALES_CUSTOMERS VALUES (10, 'O''Neill''s Bakery', 'Dublin', '1998-03-02', 1500);
INSERT INTO SALES_CUSTOMERS VALUES (11, 'Brauerei Jäger', 'München', '1999-11-15', 8000);
INSERT INTO SALES_CUSTOMERS VALUES (12, 'Café Zürichsee', 'Zürich', '2000-01-31', 2500);
INSERT INTO SALES_CUSTOMERS VALUES (13, 'Smith & Sons', 'Leeds', '2000-06-01', 1200);
INSERT INTO SALES_CUSTOMERS VALUES (14, 'Åkesson Trä AB', 'Göteborg', '2001-02-14', 4000);
INSERT INTO SALES_CUSTOMERS VALUES (15, 'D''Arcy Antiques', 'Bath', '2001-07-09', 0);
INSERT INTO SALES_CUSTOMERS VALUES (16, 'Boulangerie Lefèvre', 'Lyon', '2002-03-23', 900);
INSERT INTO SALES_CUSTOMERS VALUES (17, 'Northwind Traders', 'Seattle', '2002-10-30', 15000);

CREATE TABLE SALES_ORDERS (ORDER_NO INTEGER, CUST_NO INTEGER, ORDER_DATE DATE, AMOUNT DECIMAL);
INSERT INTO SALES_ORDERS VALUES (1001, 10, '2001-01-30', 120.5);
INSERT INTO SALES_ORDERS VALUES (1002, 11, '2001-01-31', 2300);
INSERT INTO SALES_ORDERS VALUES (1003, 10, '2001-02-01', 75.25);
INSERT INTO SALES_ORDERS VALUES (1004, 12, '2001-02-03', 410);
INSERT INTO SALES_ORDERS VALUES (1005, 14, '2001-02-10', 1999.99);
INSERT INTO SALES_ORDERS VALUES (1006, 13, '2001-02-11', 0);
INSERT INTO SALES_ORDERS VALUES (1007, 15, '2001-03-05', 640);
INSERT INTO SALES_ORDERS VALUES (1008, 11, '2001-03-06', 125);
INSERT INTO SALES_ORDERS VALUES (1009, 16, '2001-03-20', 88.8);
INSERT INTO SALES_ORDERS VALUES (1010, 17, '2001-04-02', 12500);
INSERT INTO SALES_ORDERS VALUES (1011, 10, '2001-04-15', 33);
INSERT INTO SALES_ORDERS VALUES (1012, 12, '2001-05-01', 270);

CREATE TABLE "O'HARA_O'BRIEN'S LOG" (LOGGED_AT DATE, MESSAGE VARCHAR(40));
INSERT INTO "O'HARA_O'BRIEN'S LOG" VALUES ('2001-01-02', 'Year''s books opened');
INSERT INTO "O'HARA_O'BRIEN'S LOG" VALUES ('2001-01-15', 'Audit by Mr O''Brien');
INSERT INTO "O'HARA_O'BRIEN'S LOG" VALUES ('2001-02-01', 'Kassenprüfung in München');
INSERT INTO "O'HARA_O'BRIEN'S LOG" VALUES ('2001-03-31', 'Quarter closed');
INSERT INTO "O'HARA_O'BRIEN'S LOG" VALUES ('2001-04-02', 'Ledger re-indexed');
