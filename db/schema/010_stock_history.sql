/*
  Zentoro database schema, script 10: indexes for a product's stock history.

  The count of a product at a moment and its stock history read the product's movements, sales,
  units taken back from customers and returns to suppliers by the product and the moment; the
  debit note template reads a note's items by the note.
*/

CREATE INDEX IX_INOUT_PRODUCT_TIME ON PRODUCT_ITEM_INOUT (PRODUCT_ID, DATE_TIME_CREATED);
CREATE INDEX IX_DEBIT_NOTE_ITEM_PRODUCT ON DEBIT_NOTE_ITEM (PRODUCT_ID);
CREATE INDEX IX_DEBIT_NOTE_ITEM_NOTE ON DEBIT_NOTE_ITEM (DEBIT_NOTE_ID);
CREATE INDEX IX_SALE_RETURNED_SALE_ITEM ON SALE_RETURNED (SALE_ITEM_ID);
