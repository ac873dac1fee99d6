/*
  Zentoro database schema, script 13: each version recorded once.

  Two upgrades that ran at once could both apply a script and both record its version. A
  database that holds such a version twice keeps its first row of it. A script they applied
  twice this way is 12, whose fitment rows then stand twice: PRODUCT_VEHICLE_FIT only mirrors
  PRODUCT.FOR_VEHICLE_IDS (script 5), so a product with a fitment row twice over has its rows
  written again from its own FOR_VEHICLE_IDS, as its trigger writes them; the rows of every
  other product stay as they are.

  A unique key on SCHEMA_VERSION.VERSION then refuses a version recorded a second time: a
  script applied twice fails as it records itself, and leaves nothing of itself.
*/

DELETE FROM SCHEMA_VERSION S
    WHERE EXISTS (SELECT 1 FROM SCHEMA_VERSION O WHERE O.VERSION = S.VERSION AND O.ID < S.ID);

SET TERM ^ ;

EXECUTE BLOCK
AS
    DECLARE VARIABLE P_ID INTEGER;
    DECLARE VARIABLE P_IDS VARCHAR(5000);
BEGIN
    FOR SELECT P.ID, P.FOR_VEHICLE_IDS
        FROM (SELECT DISTINCT F.PRODUCT_ID FROM PRODUCT_VEHICLE_FIT F
              GROUP BY F.PRODUCT_ID, F.FIT_MAKER_ID, F.FIT_MODEL_ID HAVING COUNT(*) > 1) D
        JOIN PRODUCT P ON P.ID = D.PRODUCT_ID
        INTO :P_ID, :P_IDS DO
        EXECUTE PROCEDURE PRODUCT_FIT_REFRESH(:P_ID, :P_IDS);
END^

SET TERM ; ^

CREATE UNIQUE INDEX UQ_SCHEMA_VERSION ON SCHEMA_VERSION (VERSION);
