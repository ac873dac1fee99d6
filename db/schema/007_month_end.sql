/*
  Zentoro database schema, script 7: the rules of month end that the database keeps.

  These are the only unique keys of the schema. Both guard the customer ledger against two
  workstations doing the same month-end step at once; neither can refuse a row that a single
  workstation would write.
*/

-- A customer's month is closed at most once. A month-closing row has both receivable range
-- ids 0; its key is the customer and the year and month of its closing date. Invoice rows
-- give NULL, which the index lets repeat.
CREATE UNIQUE INDEX UQ_INVOICE_CLOSED_MONTH ON INVOICE COMPUTED BY (
    CASE WHEN ACCOUNT_RECEIVABLE_ID_START = 0
         THEN CAST(CUSTOMER_ID AS BIGINT) * 1000000
              + EXTRACT(YEAR FROM CLOSE_DATE) * 100 + EXTRACT(MONTH FROM CLOSE_DATE)
    END);

-- An invoice number is given once. Month-closing rows have no number (NULL repeats freely).
-- Cancelling the newest invoice gives its number back to the generator; should another
-- workstation draw a number meanwhile, the insert that would repeat a number fails instead.
CREATE UNIQUE INDEX UQ_INVOICE_NO ON INVOICE (INVOICE_NO);
