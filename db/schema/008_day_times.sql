/*
  Zentoro database schema, script 8: indexes on the moments a day's figures are read by.

  The sale history reads one day's sales and credit notes as a range of times (from the day's
  midnight to the next); without these indexes each read scans the whole table, however short
  the day. Receipts get no index of their own on the time: every read of them but the day's
  is one customer's, which the customer's index (CUSTOMER_ID, DATE_RECEIVED) serves better.
*/

CREATE INDEX IDX_SALE_TIME ON SALE (DATE_TIME_UPDATED);
CREATE INDEX IDX_CREDIT_NOTE_TIME ON CREDIT_NOTE (DATE_TIME_CREATED);
