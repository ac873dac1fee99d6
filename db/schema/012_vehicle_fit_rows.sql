/*
  Zentoro database schema, script 12: the fitment rows of the products that were there before
  script 5 made PRODUCT_VEHICLE_FIT.

  Script 5's trigger keeps the rows of every product written since; a product with fitments but
  no row yet gets its rows here, once. A product whose FOR_VEHICLE_IDS holds no plain maker id
  has no row and is read again, with the same result.
*/

SET TERM ^ ;

EXECUTE BLOCK
AS
    DECLARE VARIABLE P_ID INTEGER;
    DECLARE VARIABLE P_IDS VARCHAR(5000);
BEGIN
    FOR SELECT P.ID, P.FOR_VEHICLE_IDS FROM PRODUCT P
        WHERE P.FOR_VEHICLE_IDS IS NOT NULL
          AND NOT EXISTS (SELECT 1 FROM PRODUCT_VEHICLE_FIT F WHERE F.PRODUCT_ID = P.ID)
        INTO :P_ID, :P_IDS DO
        EXECUTE PROCEDURE PRODUCT_FIT_REFRESH(:P_ID, :P_IDS);
END^

SET TERM ; ^
