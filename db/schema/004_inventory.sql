/*
  Zentoro database schema, script 4: indexes of the inventory windows and stock services.

  A shop holds some 20,000 products and 100,000 stock units: the product trees read products by
  category and brand, the Stock window reads units and movements by product and batch, and every
  stock quantity counts the units of one product.
*/

CREATE INDEX IX_PRODUCT_CATEGORY_BRAND ON PRODUCT (CATEGORY_ID, BRAND_ID);
CREATE INDEX IX_PRODUCT_BRAND ON PRODUCT (BRAND_ID);
CREATE INDEX IX_CATEGORY_PARENT ON CATEGORY (PARENT_HIERARCHY);
CREATE INDEX IX_PRODUCT_ITEM_PRODUCT ON PRODUCT_ITEM (PRODUCT_ID, PURCHASED_DATE);
CREATE INDEX IX_PRODUCT_ITEM_BATCH ON PRODUCT_ITEM (BATCH_ID);
CREATE INDEX IX_PRODUCT_ITEM_INOUT_PRODUCT ON PRODUCT_ITEM_INOUT (PRODUCT_ID, BATCH_ID);
CREATE INDEX IX_VEHICLE_MODEL_MAKER ON VEHICLE_MODEL (VEHICLE_MANUFACTURER_ID);
