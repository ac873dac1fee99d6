/*
  Zentoro database schema, script 1: tables, id generators and insert triggers.

  Loaded into an empty UTF8 database (SQL dialect 3) by the database creation tool,
  which records the script number in SCHEMA_VERSION afterwards.

  Ground rules of this schema
  - Every table has an integer ID primary key that the database assigns on insert:
    one generator GEN_<table>_ID per table and a BEFORE INSERT trigger that takes the
    next value when the statement gives no ID. New ids only ever rise.
  - Creation and update times that the database fills are filled on INSERT only, and
    to whole seconds (CURRENT_TIMESTAMP(0)), by the same trigger, whenever the
    statement leaves them NULL. No trigger touches them on UPDATE: for example
    SALE.DATE_TIME_UPDATED is the moment of the sale, and editing or returning a
    sale later must not move it in time.
  - No foreign keys: parent rows (units, suppliers, customers, makers, user levels)
    are deleted while their children stay, and id columns hold -1 or 0 for none.
  - No unique constraints: the windows keep names and codes unique, the database
    does not.
  - NOT NULL only where a value is required. Empty text is stored as empty text,
    never turned into NULL.
  - Column names are chosen so that a name used unqualified in a join lives in one
    table only (PRODUCT_ID, SALE_ID, CUSTOMER_ID, QUANTITY, PARENT_HIERARCHY, ...).
    Before adding a column to a table, check that no joined table already has it,
    or the engine rejects the join with an ambiguous field name.
  - Columns that look like foreign keys but must stay NULL until set
    (SALE_ITEM.SALE_RETURNED_ID, PRODUCT_ITEM.SALE_RETURNED_ID,
    RECEIVABLE_RECEIVED.CREDIT_NOTE_ID, CATEGORY.PARENT_HIERARCHY) have no default.
*/


/* ------------------------------------------------------------------ */
/* Shared settings and security                                        */
/* ------------------------------------------------------------------ */

-- Settings shared by all workstations: one row per item, created the first time
-- the item is read or written. The last row wins if an item was stored twice.
CREATE TABLE SETTINGS (
    ID                  INTEGER NOT NULL,
    ITEM                VARCHAR(255),
    SETTING_VALUE       VARCHAR(1000),
    CONSTRAINT PK_SETTINGS PRIMARY KEY (ID)
);

-- Employees and their logins. Column order follows the user manager's insert.
-- USER_PASSWORD holds a salted one-way hash (libsodium crypto_pwhash_str format).
CREATE TABLE USERS (
    USER_ID             VARCHAR(255),
    USER_PASSWORD       VARCHAR(1024),
    FULLNAME            VARCHAR(255),
    IDENTITY_CARD_NO    VARCHAR(255),
    USER_LEVEL_ID       INTEGER,            -- USER_LEVEL.ID, -1 for none
    BIRTH_DATE          DATE,
    MARRITAL_STATUS     VARCHAR(255),       -- spelled this way on purpose
    BLOOD_TYPE          VARCHAR(10),
    RACE                VARCHAR(255),
    RELIGION            VARCHAR(255),
    SEX                 SMALLINT,           -- 1 male, 0 female
    ADDRESS_LINE1       VARCHAR(255),
    ADDRESS_LINE2       VARCHAR(255),
    ADDRESS_LINE3       VARCHAR(255),
    CITY                VARCHAR(255),
    POSTAL_ZIP_CODE     VARCHAR(255),
    STATE_PROVINCE      VARCHAR(255),
    COUNTRY_ID          INTEGER,            -- -1 for none
    EMAIL               VARCHAR(255),
    HOME_PHONE          VARCHAR(255),
    MOBILE_PHONE        VARCHAR(255),
    EMPLOYEE_ID         VARCHAR(255),
    SUPERIOR_ID         INTEGER,            -- USERS.ID of the superior, -1 for none
    SALARY              NUMERIC(15,2),
    LEAVE_TAKEN         NUMERIC(15,2),
    SHIFT_ID            INTEGER,            -- -1 for none
    JOINED_DATE         DATE,
    JOB_POSITION_ID     INTEGER,            -- -1 for none
    EPF_NO              VARCHAR(255),
    INCOME_TAX_NO       VARCHAR(255),
    SOCSO_NO            VARCHAR(255),
    CARD_NO             INTEGER,            -- -1 for none
    ACCOUNT_DISABLED    SMALLINT,           -- 1 disabled, 0 enabled
    ID                  INTEGER NOT NULL,
    PHOTO               BLOB SUB_TYPE 0,    -- JPEG data
    LAST_ACTIVE         TIMESTAMP,          -- set at login, NULL after logout
    CONSTRAINT PK_USERS PRIMARY KEY (ID)
);

CREATE TABLE USER_LEVEL (
    ID                  INTEGER NOT NULL,
    NAME                VARCHAR(255) NOT NULL,
    CONSTRAINT PK_USER_LEVEL PRIMARY KEY (ID)
);

-- Guarded commands, windows and tabs. The rows ship with the database.
-- PARENT_HIERARCHY: NULL for a top feature, else the ancestors' ids each led by
-- a semicolon. USER_LEVEL_IDS: permitted USER_LEVEL ids in the same form.
-- A code may appear on several rows (any row that permits the level counts).
CREATE TABLE FEATURE (
    ID                  INTEGER NOT NULL,
    FEATURE_CODE        VARCHAR(50),
    DISPLAY_NAME        VARCHAR(255),
    PARENT_HIERARCHY    VARCHAR(255),
    USER_LEVEL_IDS      VARCHAR(1000),
    CONSTRAINT PK_FEATURE PRIMARY KEY (ID)
);

-- Event log. EVENT_TYPE 1 information, 3 error. The purge deletes by ID and by
-- DATE_TIME_CREATED, so both must rise with every insert.
CREATE TABLE EVENTLOG (
    ID                  INTEGER NOT NULL,
    DATE_TIME_CREATED   TIMESTAMP,
    EVENT               VARCHAR(4000),
    MODULE              VARCHAR(255),
    EVENT_TYPE          INTEGER,
    USER_ID             VARCHAR(255),       -- login name, empty when nobody is logged in
    COMPUTER            VARCHAR(255),
    CONSTRAINT PK_EVENTLOG PRIMARY KEY (ID)
);

-- The company record: exactly one row, shipped with the database and only ever
-- updated (its updates carry no WHERE clause).
-- Document number = prefix followed by the number in six digits.
CREATE TABLE COMPANY (
    ID                              INTEGER NOT NULL,
    LINE1                           VARCHAR(255),
    LINE2                           VARCHAR(255),
    LINE3                           VARCHAR(255),
    LINE4                           VARCHAR(255),
    COMPANY_CODE                    VARCHAR(255),
    TAG_PRICE_HEADER                VARCHAR(255),
    DO_NUMBER_PREFIX                VARCHAR(50),
    CASH_BILL_NUMBER_PREFIX         VARCHAR(50),
    CREDIT_NOTE_NUMBER_PREFIX       VARCHAR(50),
    DEBIT_NOTE_NUMBER_PREFIX        VARCHAR(50),
    OFFICIAL_RECEIPT_NUMBER_PREFIX  VARCHAR(50),
    INVOICE_NUMBER_PREFIX           VARCHAR(50),
    STATEMENT_NUMBER_PREFIX         VARCHAR(50),
    CONSTRAINT PK_COMPANY PRIMARY KEY (ID)
);

-- Lookup lists shipped with the database.
CREATE TABLE COUNTRY (
    ID                  INTEGER NOT NULL,
    NAME                VARCHAR(255),
    CONSTRAINT PK_COUNTRY PRIMARY KEY (ID)
);

CREATE TABLE SHIFT (
    ID                  INTEGER NOT NULL,
    NAME                VARCHAR(255),
    CONSTRAINT PK_SHIFT PRIMARY KEY (ID)
);

CREATE TABLE JOB_POSITION (
    ID                  INTEGER NOT NULL,
    NAME                VARCHAR(255),
    CONSTRAINT PK_JOB_POSITION PRIMARY KEY (ID)
);


/* ------------------------------------------------------------------ */
/* Catalogue                                                           */
/* ------------------------------------------------------------------ */

-- Categories and their sub-categories (one level deep).
-- PARENT_HIERARCHY is NULL (or empty) for a top-level category, else the parent
-- category's ID as decimal text. Always compare it as text, never with a bare
-- number: the engine would convert every row's text and fail on an empty one.
CREATE TABLE CATEGORY (
    ID                  INTEGER NOT NULL,
    NAME                VARCHAR(255) NOT NULL,
    CODE                VARCHAR(50),        -- first code in a stock id
    DESCRIPTION         BLOB SUB_TYPE TEXT,
    PARENT_HIERARCHY    VARCHAR(50),
    CONSTRAINT PK_CATEGORY PRIMARY KEY (ID)
);

CREATE TABLE BRAND (
    ID                  INTEGER NOT NULL,
    NAME                VARCHAR(255) NOT NULL,
    CODE                VARCHAR(50),        -- second code in a stock id
    CONSTRAINT PK_BRAND PRIMARY KEY (ID)
);

-- Vehicle makers and models. A fitment in PRODUCT.FOR_VEHICLE_IDS is
-- maker ID, a dash and model ID.
CREATE TABLE VEHICLE_MANUFACTURER (
    ID                  INTEGER NOT NULL,
    NAME                VARCHAR(255),
    CODE                VARCHAR(10),
    CONSTRAINT PK_VEHICLE_MANUFACTURER PRIMARY KEY (ID)
);

CREATE TABLE VEHICLE_MODEL (
    ID                      INTEGER NOT NULL,
    VEHICLE_MANUFACTURER_ID INTEGER,
    NAME                    VARCHAR(255) NOT NULL,
    CODE                    VARCHAR(10),
    ENGINE_CODE             VARCHAR(10),
    RELEASE_YEAR            VARCHAR(50),
    VC                      VARCHAR(50),
    CONSTRAINT PK_VEHICLE_MODEL PRIMARY KEY (ID)
);

-- Suppliers. Column order follows the supplier window's insert.
CREATE TABLE SUPPLIER (
    ID                  INTEGER NOT NULL,
    COMPANY_NAME        VARCHAR(255),
    ADDRESS_LINE1       VARCHAR(255),
    ADDRESS_LINE2       VARCHAR(255),
    ADDRESS_LINE3       VARCHAR(255),
    CITY                VARCHAR(255),
    POSTAL_ZIP_CODE     VARCHAR(10),
    STATE_PROVINCE      VARCHAR(255),
    COUNTRY_ID          INTEGER,            -- -1 for none
    EMAIL1              VARCHAR(100),
    WEBSITE             VARCHAR(100),
    PHONE1              VARCHAR(20),
    FAX1                VARCHAR(20),
    MOBILE_PHONE        VARCHAR(20),
    CONTACT_PERSON      VARCHAR(255),
    DELIVERY_TERM       VARCHAR(255),
    PAYMENT_TERM        VARCHAR(255),
    REMARK              BLOB SUB_TYPE TEXT,
    DATE_TIME_CREATED   TIMESTAMP,          -- sent by the window as a day, filled if missing
    SUPPLIER_CODE       VARCHAR(255),
    CONSTRAINT PK_SUPPLIER PRIMARY KEY (ID)
);

-- Products. The stock id (category code, brand code, five-digit id) is never
-- stored: it is computed wherever it is shown.
CREATE TABLE PRODUCT (
    ID                      INTEGER NOT NULL,
    VENDOR_PART_ID          VARCHAR(255),
    BRAND_ID                INTEGER,
    DESCRIPTION             VARCHAR(255),
    CATEGORY_ID             INTEGER,
    SUPPLIER_IDS            VARCHAR(1000),  -- supplier ids, each led by a semicolon
    UNIT_MEASURE            VARCHAR(100),
    WEIGHT                  NUMERIC(15,2),
    COST_PRICE              NUMERIC(15,2),
    UNIT_PRICE              NUMERIC(15,2),
    SUBSTITUTE_IDS          VARCHAR(1000),
    QTY_ON_HAND             INTEGER,
    QTY_ON_ORDER            INTEGER,
    QTY_MAINTAIN            INTEGER,        -- NULL: never low on stock
    PRODUCT_PHOTO           BLOB SUB_TYPE 0,
    PRODUCT_ATTACHMENT      VARCHAR(255),
    REMARK                  VARCHAR(1000),
    MADE_COUNTRY_ID         INTEGER,        -- -1 none, 0 the list's empty item
    STORAGE_LOCATION_ID     INTEGER,
    DISPLAY_LOCATION        VARCHAR(10),
    CREDIT_POINT            NUMERIC(15,2),
    DATE_TIME_UPDATED       TIMESTAMP,
    FOR_VEHICLE_IDS         VARCHAR(5000),  -- fitments maker-model, each led by a semicolon
    FOR_VEHICLE_MODEL_IDS   VARCHAR(1000),
    TAG_PRICE               NUMERIC(15,2),
    MIN_PRICE               NUMERIC(15,2),
    MIN_PRICE_PERCENT       NUMERIC(15,2),
    SUPPLIER_CODE           VARCHAR(255),   -- shown as the price code
    USER_REMARK             BLOB SUB_TYPE TEXT,
    VC_REMARK               VARCHAR(50),
    CONSTRAINT PK_PRODUCT PRIMARY KEY (ID)
);


/* ------------------------------------------------------------------ */
/* Stock                                                               */
/* ------------------------------------------------------------------ */

-- One row per physical unit in stock. Units leave oldest PURCHASED_DATE first.
-- PURCHASED_DATE is a DATE (the day of insert), matched against day texts.
-- SALE_RETURNED_ID is set only for units taken back from a customer.
CREATE TABLE PRODUCT_ITEM (
    ID                  INTEGER NOT NULL,
    PRODUCT_ID          INTEGER,
    BATCH_ID            VARCHAR(50),
    BARCODE             VARCHAR(50),
    SUPPLIER_ID         INTEGER,            -- -1 for units taken back
    PURCHASED_DATE      DATE,
    SALE_RETURNED_ID    INTEGER,
    CONSTRAINT PK_PRODUCT_ITEM PRIMARY KEY (ID)
);

-- One row per stock movement: arrival, removal or opening count.
CREATE TABLE PRODUCT_ITEM_INOUT (
    ID                  INTEGER NOT NULL,
    PRODUCT_ID          INTEGER,
    BATCH_ID            VARCHAR(50),
    SUPPLIER_ID         INTEGER,
    QUANTITY            INTEGER,            -- negative for a removal
    USER_ID             VARCHAR(255),
    INVOICE_NO          VARCHAR(255),       -- supplier invoice number as typed
    REMARK              BLOB SUB_TYPE TEXT,
    BALANCE_QTY         INTEGER,
    DATE_TIME_CREATED   TIMESTAMP,
    PURCHASED_DATE      DATE,
    CONSTRAINT PK_PRODUCT_ITEM_INOUT PRIMARY KEY (ID)
);

-- Returns of stock to a supplier.
CREATE TABLE DEBIT_NOTE (
    ID                  INTEGER NOT NULL,
    SUPPLIER_ID         INTEGER,
    USER_ID             VARCHAR(255) NOT NULL,
    TOTAL               NUMERIC(15,2),
    REMARK              BLOB SUB_TYPE TEXT,
    DATE_TIME_CREATED   TIMESTAMP NOT NULL,
    DATE_TIME_UPDATED   TIMESTAMP NOT NULL,
    CONSTRAINT PK_DEBIT_NOTE PRIMARY KEY (ID)
);

CREATE TABLE DEBIT_NOTE_ITEM (
    ID                  INTEGER NOT NULL,
    DEBIT_NOTE_ID       INTEGER NOT NULL,
    PRODUCT_ID          INTEGER NOT NULL,
    QUANTITY            INTEGER NOT NULL,
    PRODUCT_VALUE       NUMERIC(15,2) NOT NULL,    -- unit cost at the time of return
    DATE_TIME_UPDATED   TIMESTAMP NOT NULL,
    CONSTRAINT PK_DEBIT_NOTE_ITEM PRIMARY KEY (ID)
);


/* ------------------------------------------------------------------ */
/* Sales                                                               */
/* ------------------------------------------------------------------ */

-- One row per completed sale. DATE_TIME_UPDATED is the moment of the sale,
-- set once on insert. CASH_CUSTOMER_NAME is empty text for a customer sale.
CREATE TABLE SALE (
    ID                  INTEGER NOT NULL,
    CUSTOMER_ID         INTEGER,            -- -1 for a cash sale
    USER_ID             VARCHAR(255) NOT NULL,
    TOTAL_AMOUNT        DOUBLE PRECISION NOT NULL,
    DISCOUNT            DOUBLE PRECISION NOT NULL,
    PAYMENT_TYPE        INTEGER NOT NULL,   -- 0 cash, 1 credit
    TOTAL_PAYMENT       DOUBLE PRECISION,
    CASH_CUSTOMER_NAME  VARCHAR(255),
    DATE_TIME_UPDATED   TIMESTAMP,
    CONSTRAINT PK_SALE PRIMARY KEY (ID)
);

-- One row per sale line. SALE_RETURNED_ID stays NULL until a return points it
-- at its newest SALE_RETURNED row.
CREATE TABLE SALE_ITEM (
    ID                  INTEGER NOT NULL,
    SALE_ID             INTEGER NOT NULL,
    PRODUCT_ID          INTEGER NOT NULL,
    QUANTITY            INTEGER NOT NULL,
    PRICE_SOLD          NUMERIC(15,2) NOT NULL,
    DISCOUNT            NUMERIC(15,2) NOT NULL,   -- per-unit adjustment, included in PRICE_SOLD
    DATE_TIME_UPDATED   TIMESTAMP,
    SALE_RETURNED_ID    INTEGER,
    CONSTRAINT PK_SALE_ITEM PRIMARY KEY (ID)
);

-- One row per credit sale: the debit side of the customer ledger.
-- Both time columns are set once, on insert, to the same moment.
CREATE TABLE ACCOUNT_RECEIVABLE (
    ID                  INTEGER NOT NULL,
    SALE_ID             INTEGER,
    CUSTOMER_ID         INTEGER NOT NULL,
    AMOUNT              NUMERIC(15,2) NOT NULL,
    DATE_TIME_CREATED   TIMESTAMP,
    DATE_TIME_UPDATED   TIMESTAMP,
    CONSTRAINT PK_ACCOUNT_RECEIVABLE PRIMARY KEY (ID)
);

-- Parked sales.
CREATE TABLE PICKLIST (
    ID                  INTEGER NOT NULL,
    CUSTOMER_ID         INTEGER,            -- -1 none, 0 the blank item
    DATE_TIME_CREATED   TIMESTAMP,
    CONSTRAINT PK_PICKLIST PRIMARY KEY (ID)
);

CREATE TABLE PICKLIST_ITEMS (
    ID                  INTEGER NOT NULL,
    PICKLIST_ID         INTEGER,
    PRODUCT_ID          INTEGER,
    STOCK_ID            VARCHAR(255),       -- the stock id as shown when parked
    QTY                 NUMERIC(15,0),
    DISCOUNT            DOUBLE PRECISION,
    CONSTRAINT PK_PICKLIST_ITEMS PRIMARY KEY (ID)
);

-- Products asked for at the counter. REQUEST_ID groups the rows of one list.
CREATE TABLE PRODUCT_REQUEST (
    ID                  INTEGER NOT NULL,
    PRODUCT_ID          INTEGER NOT NULL,
    REQUEST_ID          VARCHAR(255) NOT NULL,
    CUSTOMER_ID         INTEGER,
    CASH_CUSTOMER_NAME  VARCHAR(255),
    USER_ID             VARCHAR(255),
    DATE_TIME_UPDATED   TIMESTAMP NOT NULL,
    CONSTRAINT PK_PRODUCT_REQUEST PRIMARY KEY (ID)
);

-- Credit notes: one per return of goods and one per account discount.
CREATE TABLE CREDIT_NOTE (
    ID                  INTEGER NOT NULL,
    TOTAL               NUMERIC(15,2) NOT NULL,
    REFUNDED            NUMERIC(15,2),      -- 0 for a discount
    USER_ID             VARCHAR(255),
    REMARK              BLOB SUB_TYPE TEXT,
    DATE_TIME_CREATED   TIMESTAMP NOT NULL,
    DATE_TIME_UPDATED   TIMESTAMP NOT NULL,
    CONSTRAINT PK_CREDIT_NOTE PRIMARY KEY (ID)
);

-- Returned sale lines. A discount writes one marker row with SALE_ITEM_ID -1
-- and QUANTITY 0.
CREATE TABLE SALE_RETURNED (
    ID                  INTEGER NOT NULL,
    SALE_ITEM_ID        INTEGER NOT NULL,
    CREDIT_NOTE_ID      INTEGER NOT NULL,
    QUANTITY            INTEGER NOT NULL,
    DATE_TIME_RETURNED  TIMESTAMP NOT NULL,
    DATE_TIME_UPDATED   TIMESTAMP NOT NULL,
    CONSTRAINT PK_SALE_RETURNED PRIMARY KEY (ID)
);


/* ------------------------------------------------------------------ */
/* Finance and customers                                               */
/* ------------------------------------------------------------------ */

-- Invoices and month-closing rows. An invoice row has a non-zero
-- ACCOUNT_RECEIVABLE_ID_START and takes INVOICE_NO from GEN_INVOICE_NO on insert
-- (trigger in script 2). A month-closing row has both range ids 0 and no number.
CREATE TABLE INVOICE (
    ID                          INTEGER NOT NULL,
    CUSTOMER_ID                 INTEGER NOT NULL,
    CLOSE_DATE                  DATE NOT NULL,
    ACCOUNT_RECEIVABLE_ID_START INTEGER NOT NULL,
    ACCOUNT_RECEIVABLE_ID_END   INTEGER NOT NULL,
    AMOUNT                      NUMERIC(15,2) NOT NULL,
    INVOICE_NO                  INTEGER,
    DATE_TIME_UPDATED           TIMESTAMP NOT NULL,
    CONSTRAINT PK_INVOICE PRIMARY KEY (ID)
);

-- Customers. DATE_TIME_CREATED is sent by the customer window as a day and
-- filled by the database when an import leaves it out.
CREATE TABLE CUSTOMER (
    ID                  INTEGER NOT NULL,
    COMPANY_NAME        VARCHAR(100) NOT NULL,
    ADDRESS_LINE1       VARCHAR(255),
    ADDRESS_LINE2       VARCHAR(255),
    ADDRESS_LINE3       VARCHAR(255),
    CITY                VARCHAR(100),
    STATE_PROVINCE      VARCHAR(100),
    POSTAL_ZIP_CODE     VARCHAR(10),
    COUNTRY_ID          INTEGER,            -- -1 for none
    PHONE1              VARCHAR(20),
    PHONE2              VARCHAR(20),
    FAX1                VARCHAR(20),
    FAX2                VARCHAR(20),
    CONTACT_PERSON      VARCHAR(255),
    MOBILE_PHONE        VARCHAR(20),
    EMAIL1              VARCHAR(100),
    EMAIL2              VARCHAR(100),
    CUSTOMER_CODE       VARCHAR(40),        -- key of the accounting packages
    WEBSITE             VARCHAR(100),
    TRADE_CURRENCY_ID   INTEGER,
    BUSINESS_NATURE_ID  INTEGER,
    REMARK              BLOB SUB_TYPE TEXT,
    DATE_TIME_CREATED   TIMESTAMP NOT NULL,
    DATE_TIME_UPDATED   TIMESTAMP NOT NULL,
    CREDIT_TERM         INTEGER,            -- days
    CREDIT_LIMIT        DOUBLE PRECISION,
    CONSTRAINT PK_CUSTOMER PRIMARY KEY (ID)
);

-- Receipts on a customer's account: payments, discounts and credited returns.
-- CREDIT_NOTE_ID is NULL for a payment and must never default to 0.
CREATE TABLE RECEIVABLE_RECEIVED (
    ID                  INTEGER NOT NULL,   -- the receipt number
    CUSTOMER_ID         INTEGER NOT NULL,
    AMOUNT              DOUBLE PRECISION NOT NULL,
    BALANCE_RECEIVABLE  DOUBLE PRECISION,
    DATE_RECEIVED       TIMESTAMP NOT NULL,
    REMARK              VARCHAR(255),
    CHEQUE_IDS          VARCHAR(255),       -- CHEQUE ids, each led by a semicolon
    CASH                NUMERIC(15,2),
    CREDIT_NOTE_ID      INTEGER,
    DATE_TIME_UPDATED   TIMESTAMP NOT NULL,
    POST_DATE           DATE,               -- latest cheque date of a post-dated receipt
    CONSTRAINT PK_RECEIVABLE_RECEIVED PRIMARY KEY (ID)
);

-- Cheques received. Only RECEIVABLE_RECEIVED.CHEQUE_IDS links a cheque to its receipt.
CREATE TABLE CHEQUE (
    ID                  INTEGER NOT NULL,
    CHEQUE_NO           VARCHAR(50) NOT NULL,
    BANK                VARCHAR(100) NOT NULL,
    CHEQUE_DATE         DATE NOT NULL,
    AMOUNT              NUMERIC(15,2) NOT NULL,
    DATE_TIME_CREATED   TIMESTAMP NOT NULL,
    CONSTRAINT PK_CHEQUE PRIMARY KEY (ID)
);


/* ------------------------------------------------------------------ */
/* Schema bookkeeping                                                  */
/* ------------------------------------------------------------------ */

-- One row per script applied by the database creation tool (VERSION = script number).
CREATE TABLE SCHEMA_VERSION (
    ID                  INTEGER NOT NULL,
    VERSION             INTEGER,
    APPLIED_AT          TIMESTAMP DEFAULT CURRENT_TIMESTAMP(0),
    CONSTRAINT PK_SCHEMA_VERSION PRIMARY KEY (ID)
);


/* ------------------------------------------------------------------ */
/* Id generators, one per table                                        */
/* ------------------------------------------------------------------ */

CREATE SEQUENCE GEN_SETTINGS_ID;
CREATE SEQUENCE GEN_USERS_ID;
CREATE SEQUENCE GEN_USER_LEVEL_ID;
CREATE SEQUENCE GEN_FEATURE_ID;
CREATE SEQUENCE GEN_EVENTLOG_ID;
CREATE SEQUENCE GEN_COMPANY_ID;
CREATE SEQUENCE GEN_COUNTRY_ID;
CREATE SEQUENCE GEN_SHIFT_ID;
CREATE SEQUENCE GEN_JOB_POSITION_ID;
CREATE SEQUENCE GEN_CATEGORY_ID;
CREATE SEQUENCE GEN_BRAND_ID;
CREATE SEQUENCE GEN_VEHICLE_MANUFACTURER_ID;
CREATE SEQUENCE GEN_VEHICLE_MODEL_ID;
CREATE SEQUENCE GEN_SUPPLIER_ID;
CREATE SEQUENCE GEN_PRODUCT_ID;
CREATE SEQUENCE GEN_PRODUCT_ITEM_ID;
CREATE SEQUENCE GEN_PRODUCT_ITEM_INOUT_ID;
CREATE SEQUENCE GEN_DEBIT_NOTE_ID;
CREATE SEQUENCE GEN_DEBIT_NOTE_ITEM_ID;
CREATE SEQUENCE GEN_SALE_ID;
CREATE SEQUENCE GEN_SALE_ITEM_ID;
CREATE SEQUENCE GEN_ACCOUNT_RECEIVABLE_ID;
CREATE SEQUENCE GEN_PICKLIST_ID;
CREATE SEQUENCE GEN_PICKLIST_ITEMS_ID;
CREATE SEQUENCE GEN_PRODUCT_REQUEST_ID;
CREATE SEQUENCE GEN_CREDIT_NOTE_ID;
CREATE SEQUENCE GEN_SALE_RETURNED_ID;
CREATE SEQUENCE GEN_INVOICE_ID;
CREATE SEQUENCE GEN_CUSTOMER_ID;
CREATE SEQUENCE GEN_RECEIVABLE_RECEIVED_ID;
CREATE SEQUENCE GEN_CHEQUE_ID;
CREATE SEQUENCE GEN_SCHEMA_VERSION_ID;


/* ------------------------------------------------------------------ */
/* Insert triggers: ID when not given, database-filled times           */
/* ------------------------------------------------------------------ */

SET TERM ^ ;

CREATE TRIGGER TRG_SETTINGS_BI FOR SETTINGS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_SETTINGS_ID, 1);
END^

CREATE TRIGGER TRG_USERS_BI FOR USERS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_USERS_ID, 1);
END^

CREATE TRIGGER TRG_USER_LEVEL_BI FOR USER_LEVEL
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_USER_LEVEL_ID, 1);
END^

CREATE TRIGGER TRG_FEATURE_BI FOR FEATURE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_FEATURE_ID, 1);
END^

CREATE TRIGGER TRG_EVENTLOG_BI FOR EVENTLOG
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_EVENTLOG_ID, 1);
    IF (NEW.DATE_TIME_CREATED IS NULL) THEN NEW.DATE_TIME_CREATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_COMPANY_BI FOR COMPANY
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_COMPANY_ID, 1);
END^

CREATE TRIGGER TRG_COUNTRY_BI FOR COUNTRY
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_COUNTRY_ID, 1);
END^

CREATE TRIGGER TRG_SHIFT_BI FOR SHIFT
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_SHIFT_ID, 1);
END^

CREATE TRIGGER TRG_JOB_POSITION_BI FOR JOB_POSITION
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_JOB_POSITION_ID, 1);
END^

CREATE TRIGGER TRG_CATEGORY_BI FOR CATEGORY
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_CATEGORY_ID, 1);
END^

CREATE TRIGGER TRG_BRAND_BI FOR BRAND
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_BRAND_ID, 1);
END^

CREATE TRIGGER TRG_VEHICLE_MANUFACTURER_BI FOR VEHICLE_MANUFACTURER
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_VEHICLE_MANUFACTURER_ID, 1);
END^

CREATE TRIGGER TRG_VEHICLE_MODEL_BI FOR VEHICLE_MODEL
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_VEHICLE_MODEL_ID, 1);
END^

CREATE TRIGGER TRG_SUPPLIER_BI FOR SUPPLIER
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_SUPPLIER_ID, 1);
    IF (NEW.DATE_TIME_CREATED IS NULL) THEN NEW.DATE_TIME_CREATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_PRODUCT_BI FOR PRODUCT
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_PRODUCT_ID, 1);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_PRODUCT_ITEM_BI FOR PRODUCT_ITEM
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_PRODUCT_ITEM_ID, 1);
    IF (NEW.PURCHASED_DATE IS NULL) THEN NEW.PURCHASED_DATE = CURRENT_DATE;
END^

CREATE TRIGGER TRG_PRODUCT_ITEM_INOUT_BI FOR PRODUCT_ITEM_INOUT
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_PRODUCT_ITEM_INOUT_ID, 1);
    IF (NEW.DATE_TIME_CREATED IS NULL) THEN NEW.DATE_TIME_CREATED = CURRENT_TIMESTAMP(0);
    IF (NEW.PURCHASED_DATE IS NULL) THEN NEW.PURCHASED_DATE = CURRENT_DATE;
END^

CREATE TRIGGER TRG_DEBIT_NOTE_BI FOR DEBIT_NOTE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_DEBIT_NOTE_ID, 1);
    IF (NEW.DATE_TIME_CREATED IS NULL) THEN NEW.DATE_TIME_CREATED = CURRENT_TIMESTAMP(0);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_DEBIT_NOTE_ITEM_BI FOR DEBIT_NOTE_ITEM
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_DEBIT_NOTE_ITEM_ID, 1);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_SALE_BI FOR SALE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_SALE_ID, 1);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_SALE_ITEM_BI FOR SALE_ITEM
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_SALE_ITEM_ID, 1);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_ACCOUNT_RECEIVABLE_BI FOR ACCOUNT_RECEIVABLE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_ACCOUNT_RECEIVABLE_ID, 1);
    IF (NEW.DATE_TIME_CREATED IS NULL) THEN NEW.DATE_TIME_CREATED = CURRENT_TIMESTAMP(0);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = NEW.DATE_TIME_CREATED;
END^

CREATE TRIGGER TRG_PICKLIST_BI FOR PICKLIST
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_PICKLIST_ID, 1);
    IF (NEW.DATE_TIME_CREATED IS NULL) THEN NEW.DATE_TIME_CREATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_PICKLIST_ITEMS_BI FOR PICKLIST_ITEMS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_PICKLIST_ITEMS_ID, 1);
END^

CREATE TRIGGER TRG_PRODUCT_REQUEST_BI FOR PRODUCT_REQUEST
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_PRODUCT_REQUEST_ID, 1);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_CREDIT_NOTE_BI FOR CREDIT_NOTE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_CREDIT_NOTE_ID, 1);
    IF (NEW.DATE_TIME_CREATED IS NULL) THEN NEW.DATE_TIME_CREATED = CURRENT_TIMESTAMP(0);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = NEW.DATE_TIME_CREATED;
END^

CREATE TRIGGER TRG_SALE_RETURNED_BI FOR SALE_RETURNED
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_SALE_RETURNED_ID, 1);
    IF (NEW.DATE_TIME_RETURNED IS NULL) THEN NEW.DATE_TIME_RETURNED = CURRENT_TIMESTAMP(0);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = NEW.DATE_TIME_RETURNED;
END^

-- INVOICE_NO is drawn by a second trigger, created with GEN_INVOICE_NO in script 2.
CREATE TRIGGER TRG_INVOICE_BI FOR INVOICE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_INVOICE_ID, 1);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_CUSTOMER_BI FOR CUSTOMER
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_CUSTOMER_ID, 1);
    IF (NEW.DATE_TIME_CREATED IS NULL) THEN NEW.DATE_TIME_CREATED = CURRENT_TIMESTAMP(0);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_RECEIVABLE_RECEIVED_BI FOR RECEIVABLE_RECEIVED
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_RECEIVABLE_RECEIVED_ID, 1);
    IF (NEW.DATE_RECEIVED IS NULL) THEN NEW.DATE_RECEIVED = CURRENT_TIMESTAMP(0);
    IF (NEW.DATE_TIME_UPDATED IS NULL) THEN NEW.DATE_TIME_UPDATED = NEW.DATE_RECEIVED;
END^

CREATE TRIGGER TRG_CHEQUE_BI FOR CHEQUE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_CHEQUE_ID, 1);
    IF (NEW.DATE_TIME_CREATED IS NULL) THEN NEW.DATE_TIME_CREATED = CURRENT_TIMESTAMP(0);
END^

CREATE TRIGGER TRG_SCHEMA_VERSION_BI FOR SCHEMA_VERSION
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_SCHEMA_VERSION_ID, 1);
    IF (NEW.APPLIED_AT IS NULL) THEN NEW.APPLIED_AT = CURRENT_TIMESTAMP(0);
END^

SET TERM ; ^
