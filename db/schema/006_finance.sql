/*
  Zentoro database schema, script 6: indexes of the customer ledger.

  Every outstanding balance, statement and month closing reads one customer's rows of these
  tables, bounded by a moment; without these indexes each read scans the whole table.
*/

-- Credit sales of a customer created after a cut-off (and up to a moment).
CREATE INDEX IDX_ACCOUNT_RECEIVABLE_CUST ON ACCOUNT_RECEIVABLE (CUSTOMER_ID, DATE_TIME_CREATED);

-- Receipts of a customer, the newest before a moment.
CREATE INDEX IDX_RECEIVABLE_RECEIVED_CUST ON RECEIVABLE_RECEIVED (CUSTOMER_ID, DATE_RECEIVED);

-- Invoices and month-closing rows of a customer by closing date.
CREATE INDEX IDX_INVOICE_CUST ON INVOICE (CUSTOMER_ID, CLOSE_DATE);
