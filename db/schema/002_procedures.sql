/*
  Zentoro database schema, script 2: stored procedures and the invoice number generator.

  Every procedure can be used both ways: SELECT * FROM <procedure>(...) and
  EXECUTE PROCEDURE <procedure>(...). Single-row procedures assign their outputs
  and SUSPEND once, which EXECUTE PROCEDURE reads as its result.
*/


/* ------------------------------------------------------------------ */
/* Invoice numbers                                                     */
/* ------------------------------------------------------------------ */

-- Invoice numbers. The first invoice gets 1. Cancelling the newest invoice runs
--   SET GENERATOR GEN_INVOICE_NO TO <its number - 1>
-- so that the next invoice reuses the number. That relies on the trigger below
-- drawing GEN_ID(GEN_INVOICE_NO, 1).
CREATE SEQUENCE GEN_INVOICE_NO;
SET GENERATOR GEN_INVOICE_NO TO 0;

SET TERM ^ ;

-- Numbers invoice rows only. Month-closing rows (ACCOUNT_RECEIVABLE_ID_START = 0)
-- draw no number, so they leave no gaps and never become the newest invoice.
CREATE TRIGGER TRG_INVOICE_NO_BI FOR INVOICE
ACTIVE BEFORE INSERT POSITION 1
AS
BEGIN
    IF (NEW.INVOICE_NO IS NULL AND COALESCE(NEW.ACCOUNT_RECEIVABLE_ID_START, 0) <> 0) THEN
        NEW.INVOICE_NO = GEN_ID(GEN_INVOICE_NO, 1);
END^


/* ------------------------------------------------------------------ */
/* Catalogue procedures                                                */
/* ------------------------------------------------------------------ */

-- One product with its category and brand names, or no row when the id has no
-- product. The output columns are the product datasets' fields, in their order.
-- A product whose category or brand was deleted still comes back, with a NULL name.
CREATE PROCEDURE GET_PRODUCT (
    PRODUCT_ID              INTEGER
)
RETURNS (
    ID                      INTEGER,
    VENDOR_PART_ID          VARCHAR(255),
    BRAND_ID                INTEGER,
    DESCRIPTION             VARCHAR(255),
    CATEGORY_ID             INTEGER,
    SUPPLIER_IDS            VARCHAR(1000),
    UNIT_MEASURE            VARCHAR(100),
    WEIGHT                  NUMERIC(15,2),
    COST_PRICE              NUMERIC(15,2),
    UNIT_PRICE              NUMERIC(15,2),
    SUBSTITUTE_IDS          VARCHAR(1000),
    QTY_ON_HAND             INTEGER,
    QTY_ON_ORDER            INTEGER,
    QTY_MAINTAIN            INTEGER,
    PRODUCT_PHOTO           BLOB SUB_TYPE 0,
    PRODUCT_ATTACHMENT      VARCHAR(255),
    REMARK                  VARCHAR(1000),
    MADE_COUNTRY_ID         INTEGER,
    STORAGE_LOCATION_ID     INTEGER,
    DISPLAY_LOCATION        VARCHAR(10),
    CREDIT_POINT            NUMERIC(15,2),
    DATE_TIME_UPDATED       TIMESTAMP,
    FOR_VEHICLE_IDS         VARCHAR(5000),
    FOR_VEHICLE_MODEL_IDS   VARCHAR(1000),
    TAG_PRICE               NUMERIC(15,2),
    CAT_NAME                VARCHAR(255),
    BRAND_NAME              VARCHAR(255),
    MIN_PRICE               NUMERIC(15,2),
    MIN_PRICE_PERCENT       NUMERIC(15,2),
    SUPPLIER_CODE           VARCHAR(255),
    USER_REMARK             BLOB SUB_TYPE TEXT,
    VC_REMARK               VARCHAR(50)
)
AS
BEGIN
    FOR SELECT P.ID, P.VENDOR_PART_ID, P.BRAND_ID, P.DESCRIPTION, P.CATEGORY_ID,
               P.SUPPLIER_IDS, P.UNIT_MEASURE, P.WEIGHT, P.COST_PRICE, P.UNIT_PRICE,
               P.SUBSTITUTE_IDS, P.QTY_ON_HAND, P.QTY_ON_ORDER, P.QTY_MAINTAIN,
               P.PRODUCT_PHOTO, P.PRODUCT_ATTACHMENT, P.REMARK, P.MADE_COUNTRY_ID,
               P.STORAGE_LOCATION_ID, P.DISPLAY_LOCATION, P.CREDIT_POINT,
               P.DATE_TIME_UPDATED, P.FOR_VEHICLE_IDS, P.FOR_VEHICLE_MODEL_IDS,
               P.TAG_PRICE, C.NAME, B.NAME, P.MIN_PRICE, P.MIN_PRICE_PERCENT,
               P.SUPPLIER_CODE, P.USER_REMARK, P.VC_REMARK
          FROM PRODUCT P
          LEFT JOIN CATEGORY C ON C.ID = P.CATEGORY_ID
          LEFT JOIN BRAND B ON B.ID = P.BRAND_ID
         WHERE P.ID = :PRODUCT_ID
          INTO :ID, :VENDOR_PART_ID, :BRAND_ID, :DESCRIPTION, :CATEGORY_ID,
               :SUPPLIER_IDS, :UNIT_MEASURE, :WEIGHT, :COST_PRICE, :UNIT_PRICE,
               :SUBSTITUTE_IDS, :QTY_ON_HAND, :QTY_ON_ORDER, :QTY_MAINTAIN,
               :PRODUCT_PHOTO, :PRODUCT_ATTACHMENT, :REMARK, :MADE_COUNTRY_ID,
               :STORAGE_LOCATION_ID, :DISPLAY_LOCATION, :CREDIT_POINT,
               :DATE_TIME_UPDATED, :FOR_VEHICLE_IDS, :FOR_VEHICLE_MODEL_IDS,
               :TAG_PRICE, :CAT_NAME, :BRAND_NAME, :MIN_PRICE, :MIN_PRICE_PERCENT,
               :SUPPLIER_CODE, :USER_REMARK, :VC_REMARK
    DO
        SUSPEND;
END^

-- The number of products (the length of the progress bar while a product tree is built).
CREATE PROCEDURE GET_PRODUCT_COUNT
RETURNS (
    TOTAL                   INTEGER
)
AS
BEGIN
    SELECT COUNT(*) FROM PRODUCT INTO :TOTAL;
    SUSPEND;
END^

-- The brands that have at least one product whose CATEGORY_ID is exactly the
-- given category or sub-category, by name. Sub-categories are not included:
-- the product trees list each sub-category's brands under the sub-category.
CREATE PROCEDURE GET_BRAND_BY_CATEGORY (
    CATEGORY_ID             INTEGER
)
RETURNS (
    ID                      INTEGER,
    NAME                    VARCHAR(255)
)
AS
BEGIN
    FOR SELECT B.ID, B.NAME
          FROM BRAND B
         WHERE EXISTS (SELECT 1
                         FROM PRODUCT P
                        WHERE P.BRAND_ID = B.ID
                          AND P.CATEGORY_ID = :CATEGORY_ID)
         ORDER BY B.NAME, B.ID
          INTO :ID, :NAME
    DO
        SUSPEND;
END^

-- Names of a vehicle maker and model, and the maker's code, for the vehicle
-- caption of a product. An output is NULL when its id does not exist.
-- The model is looked up by its own id, whichever maker it belongs to.
CREATE PROCEDURE GET_VEHICLE (
    MAN_ID                  INTEGER,
    MODEL_ID                INTEGER
)
RETURNS (
    MAN_NAME                VARCHAR(255),
    MODEL_NAME              VARCHAR(255),
    MAN_CODE                VARCHAR(10)
)
AS
BEGIN
    MAN_NAME = NULL;
    MODEL_NAME = NULL;
    MAN_CODE = NULL;
    SELECT M.NAME, M.CODE
      FROM VEHICLE_MANUFACTURER M
     WHERE M.ID = :MAN_ID
      INTO :MAN_NAME, :MAN_CODE;
    SELECT V.NAME
      FROM VEHICLE_MODEL V
     WHERE V.ID = :MODEL_ID
      INTO :MODEL_NAME;
    SUSPEND;
END^

-- The category and brand codes that make up a product's stock id. Both are NULL
-- for a missing product, and either is NULL when its category or brand is missing
-- (the caller shows ??? in its place).
CREATE PROCEDURE GET_STOCK_ID_INFO (
    PRODUCT_ID              INTEGER
)
RETURNS (
    CATEGORY_CODE           VARCHAR(50),
    BRAND_CODE              VARCHAR(50)
)
AS
BEGIN
    CATEGORY_CODE = NULL;
    BRAND_CODE = NULL;
    SELECT C.CODE, B.CODE
      FROM PRODUCT P
      LEFT JOIN CATEGORY C ON C.ID = P.CATEGORY_ID
      LEFT JOIN BRAND B ON B.ID = P.BRAND_ID
     WHERE P.ID = :PRODUCT_ID
      INTO :CATEGORY_CODE, :BRAND_CODE;
    SUSPEND;
END^

SET TERM ; ^
