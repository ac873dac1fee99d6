/*
  Zentoro database schema, script 9: an index on the fitted model alone.

  The product search window finds the products fitted to a vehicle model by the model's id,
  whatever maker the fitment was stored under; the maker-and-model index cannot serve a read by
  the model alone.
*/

CREATE INDEX IX_FIT_MODEL ON PRODUCT_VEHICLE_FIT (FIT_MODEL_ID);
