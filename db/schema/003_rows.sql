/*
  Zentoro database schema, script 3: the rows a new database ships with.

  - the company record (one row, edited later in System Settings)
  - user levels: 1 Administrator, 2 Manager, 3 Cashier
  - the feature tree with the permitted levels of every feature
  - the country, shift and job position lookup lists

  No user row and no password: the database creation tool adds the first
  administrator (USER_LEVEL_ID 1) itself, with a hashed password.
  Rows are inserted with explicit ids, and every generator is then set past the
  highest id so that new rows continue from there.
*/


/* ------------------------------------------------------------------ */
/* Company record                                                      */
/* ------------------------------------------------------------------ */

-- Demo text, meant to be replaced in System Settings.
INSERT INTO COMPANY (ID, LINE1, LINE2, LINE3, LINE4, COMPANY_CODE, TAG_PRICE_HEADER,
                     DO_NUMBER_PREFIX, CASH_BILL_NUMBER_PREFIX, CREDIT_NOTE_NUMBER_PREFIX,
                     DEBIT_NOTE_NUMBER_PREFIX, OFFICIAL_RECEIPT_NUMBER_PREFIX,
                     INVOICE_NUMBER_PREFIX, STATEMENT_NUMBER_PREFIX)
VALUES (1, 'Demo Auto Parts Sdn. Bhd.',
           'No. 12, Jalan Perusahaan 3, Taman Industri Maju',
           '47100 Puchong, Selangor, Malaysia',
           'Tel: 03-8060 1234   Fax: 03-8060 1235',
           'DAP', 'DEMO AUTO PARTS',
           'DO', 'CB', 'CN', 'DN', 'OR', 'INV', 'AS');


/* ------------------------------------------------------------------ */
/* User levels                                                         */
/* ------------------------------------------------------------------ */

-- Level 1 is the administrator level: it is permitted every feature, and the
-- database creation tool gives the first user this level.
INSERT INTO USER_LEVEL (ID, NAME) VALUES (1, 'Administrator');
INSERT INTO USER_LEVEL (ID, NAME) VALUES (2, 'Manager');
INSERT INTO USER_LEVEL (ID, NAME) VALUES (3, 'Cashier');


/* ------------------------------------------------------------------ */
/* Feature tree                                                        */
/* ------------------------------------------------------------------ */

/*
  The tree follows the main menu: eight top features, the menu commands under
  them, and the buttons and tabs each window guards under its command.
  PARENT_HIERARCHY is the path of ancestor ids (NULL for a top feature).
  USER_LEVEL_IDS lists the permitted levels:
    Administrator   everything
    Manager         everything except the user manager, permissions, user levels,
                    system settings, the database tool and the report editor
                    (under Admin a manager sees the event log only)
    Cashier         selling, searching, the sale history (without delete or edit),
                    the stock window (without removing stock), customers and
                    payments, plus the User, Exit and Help entries
  Every level has USER, EXIT and HELP, so that its users can log out and quit.

  The rows are inserted by one block because paths and level lists contain the
  list separator.
*/

SET TERM ^ ;

EXECUTE BLOCK
AS
    DECLARE ALL_LEVELS    VARCHAR(20) = ';1;2;3';
    DECLARE MANAGERS      VARCHAR(20) = ';1;2';
    DECLARE ADMINS        VARCHAR(20) = ';1';
BEGIN
    -- Sale
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES ( 1, 'SALE',                   'Sale',                               NULL,     :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES ( 2, 'POS',                    'Point of Sale (POS)',                ';1',     :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES ( 3, 'SEARCH',                 'Product and Sale Search',            ';1',     :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES ( 4, 'SALE_HISTORY',           'Sale History',                       ';1',     :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES ( 5, 'SALE_HISTORY_DELETE',    'Delete a Past Sale',                 ';1;4',   :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES ( 6, 'SALE_HISTORY_EDIT',      'Edit a Past Sale',                   ';1;4',   :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES ( 7, 'SALE_REPORTS',           'Sales Reports',                      ';1',     :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES ( 8, 'DAILY_SALES',            'Daily Sales',                        ';1;7',   :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES ( 9, 'MONTHLY_SALES',          'Monthly Sales',                      ';1;7',   :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (10, 'YEARLY_SALES',           'Yearly Sales',                       ';1;7',   :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (11, 'SALES_CATEGORIES',       'Sales by Category',                  ';1;7',   :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (12, 'CREDIT_NOTE',            'Credit Notes',                       ';1;7',   :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (13, 'GROSS_PROFIT',           'Gross Profit',                       ';1;7',   :MANAGERS);

    -- Inventory
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (14, 'INVENTORY',              'Inventory',                          NULL,     :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (15, 'STOCK',                  'Stock',                              ';14',    :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (16, 'STOCK_REMOVE',           'Remove Stock',                       ';14;15', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (17, 'STOCK_HISTORY',          'Stock History',                      ';14;15', :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (18, 'RETURN',                 'Return Stock to Supplier',           ';14',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (19, 'ADD_PROD',               'Add Product',                        ';14',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (20, 'EDIT_PROD',              'Edit Product',                       ';14',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (21, 'EDIT_PRODUCT_DUPLICATE', 'Duplicate a Product',                ';14;20', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (22, 'EDIT_PRODUCT_DELETE',    'Delete a Product',                   ';14;20', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (23, 'VEHICLE',                'Vehicle Makers and Models',          ';14',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (24, 'SUPPLIER',               'Suppliers',                          ';14',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (25, 'MASTER',                 'Categories and Brands (Master)',     ';14',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (26, 'INV_REPORTS',            'Inventory Reports',                  ';14',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (27, 'STOCK_STATUS',           'Stock Status',                       ';14;26', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (28, 'LOW_STOCK',              'Low Stock',                          ';14;26', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (29, 'STOCK_VALUE',            'Stock Value',                        ';14;26', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (30, 'DEBIT_NOTE',             'Debit Notes',                        ';14;26', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (31, 'REQUEST_LIST',           'Request List',                       ';14;26', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (32, 'STOCK_PURCHASE',         'Stock Purchase',                     ';14;26', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (33, 'STOCK_BALANCE',          'Stock Balance',                      ';14;26', :MANAGERS);

    -- Customer
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (34, 'CUSTOMER',               'Customer',                           NULL,     :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (35, 'CUSTOMERS',              'Customers',                          ';34',    :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (36, 'PAYMENT',                'Receive Payment',                    ';34',    :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (37, 'CANCEL_PAYMENT',         'Cancel a Payment or Discount',       ';34;36', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (38, 'CUS_HISTORY',            'Customer History',                   ';34',    :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (39, 'CUS_REPORTS',            'Customer Reports',                   ';34',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (40, 'CUS_SALES',              'Sales by Customer',                  ';34;39', :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (41, 'CUS_CREDIT_STATUS',      'Credit Status',                      ';34;39', :MANAGERS);

    -- Finance
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (42, 'FINANCE',                'Finance',                            NULL,     :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (43, 'INVOICE',                'Invoices',                           ';42',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (44, 'STATEMENT',              'Account Statements',                 ';42',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (45, 'REVERT_STATEMENT',       'Revert an Account Statement',        ';42;44', :MANAGERS);

    -- User
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (46, 'USER',                   'User (Log In, Log Out, Password)',   NULL,     :ALL_LEVELS);

    -- Admin
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (47, 'ADMIN',                  'Admin',                              NULL,     :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (48, 'USER_MANAGER',           'User Manager',                       ';47',    :ADMINS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (49, 'EMPLOYEE_GENERAL',       'Employee General Details',           ';47;48', :ADMINS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (50, 'EMPLOYEE_CONTACT',       'Employee Contact Details',           ';47;48', :ADMINS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (51, 'EMPLOYEE_EMPLOYMENT',    'Employee Employment Details',        ';47;48', :ADMINS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (52, 'PERMISSION_MANAGER',     'Permission Manager',                 ';47',    :ADMINS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (53, 'USER_LEVEL',             'User Levels',                        ';47',    :ADMINS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (54, 'EVENT_LOG',              'Event Log',                          ';47',    :MANAGERS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (55, 'SYSTEM_SETTINGS',        'System Settings',                    ';47',    :ADMINS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (56, 'DATABASE_TOOL',          'Database Tool',                      ';47;55', :ADMINS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (57, 'REPORT_EDITOR',          'Report Editor',                      ';47',    :ADMINS);

    -- Exit and Help
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (58, 'EXIT',                   'Exit',                               NULL,     :ALL_LEVELS);
    INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS)
        VALUES (59, 'HELP',                   'Help and About',                     NULL,     :ALL_LEVELS);
END^

SET TERM ; ^


/* ------------------------------------------------------------------ */
/* Countries                                                           */
/* ------------------------------------------------------------------ */

INSERT INTO COUNTRY (ID, NAME) VALUES ( 1, 'Australia');
INSERT INTO COUNTRY (ID, NAME) VALUES ( 2, 'Austria');
INSERT INTO COUNTRY (ID, NAME) VALUES ( 3, 'Bangladesh');
INSERT INTO COUNTRY (ID, NAME) VALUES ( 4, 'Belgium');
INSERT INTO COUNTRY (ID, NAME) VALUES ( 5, 'Brazil');
INSERT INTO COUNTRY (ID, NAME) VALUES ( 6, 'Brunei');
INSERT INTO COUNTRY (ID, NAME) VALUES ( 7, 'Cambodia');
INSERT INTO COUNTRY (ID, NAME) VALUES ( 8, 'Canada');
INSERT INTO COUNTRY (ID, NAME) VALUES ( 9, 'China');
INSERT INTO COUNTRY (ID, NAME) VALUES (10, 'Czech Republic');
INSERT INTO COUNTRY (ID, NAME) VALUES (11, 'Denmark');
INSERT INTO COUNTRY (ID, NAME) VALUES (12, 'Finland');
INSERT INTO COUNTRY (ID, NAME) VALUES (13, 'France');
INSERT INTO COUNTRY (ID, NAME) VALUES (14, 'Germany');
INSERT INTO COUNTRY (ID, NAME) VALUES (15, 'Hong Kong');
INSERT INTO COUNTRY (ID, NAME) VALUES (16, 'Hungary');
INSERT INTO COUNTRY (ID, NAME) VALUES (17, 'India');
INSERT INTO COUNTRY (ID, NAME) VALUES (18, 'Indonesia');
INSERT INTO COUNTRY (ID, NAME) VALUES (19, 'Italy');
INSERT INTO COUNTRY (ID, NAME) VALUES (20, 'Japan');
INSERT INTO COUNTRY (ID, NAME) VALUES (21, 'Korea');
INSERT INTO COUNTRY (ID, NAME) VALUES (22, 'Laos');
INSERT INTO COUNTRY (ID, NAME) VALUES (23, 'Malaysia');
INSERT INTO COUNTRY (ID, NAME) VALUES (24, 'Mexico');
INSERT INTO COUNTRY (ID, NAME) VALUES (25, 'Myanmar');
INSERT INTO COUNTRY (ID, NAME) VALUES (26, 'Netherlands');
INSERT INTO COUNTRY (ID, NAME) VALUES (27, 'New Zealand');
INSERT INTO COUNTRY (ID, NAME) VALUES (28, 'Pakistan');
INSERT INTO COUNTRY (ID, NAME) VALUES (29, 'Philippines');
INSERT INTO COUNTRY (ID, NAME) VALUES (30, 'Poland');
INSERT INTO COUNTRY (ID, NAME) VALUES (31, 'Romania');
INSERT INTO COUNTRY (ID, NAME) VALUES (32, 'Singapore');
INSERT INTO COUNTRY (ID, NAME) VALUES (33, 'Slovakia');
INSERT INTO COUNTRY (ID, NAME) VALUES (34, 'South Africa');
INSERT INTO COUNTRY (ID, NAME) VALUES (35, 'Spain');
INSERT INTO COUNTRY (ID, NAME) VALUES (36, 'Sri Lanka');
INSERT INTO COUNTRY (ID, NAME) VALUES (37, 'Sweden');
INSERT INTO COUNTRY (ID, NAME) VALUES (38, 'Switzerland');
INSERT INTO COUNTRY (ID, NAME) VALUES (39, 'Taiwan');
INSERT INTO COUNTRY (ID, NAME) VALUES (40, 'Thailand');
INSERT INTO COUNTRY (ID, NAME) VALUES (41, 'Turkey');
INSERT INTO COUNTRY (ID, NAME) VALUES (42, 'United Arab Emirates');
INSERT INTO COUNTRY (ID, NAME) VALUES (43, 'United Kingdom');
INSERT INTO COUNTRY (ID, NAME) VALUES (44, 'USA');
INSERT INTO COUNTRY (ID, NAME) VALUES (45, 'Vietnam');


/* ------------------------------------------------------------------ */
/* Shifts and job positions                                            */
/* ------------------------------------------------------------------ */

INSERT INTO SHIFT (ID, NAME) VALUES (1, 'Normal (09:00 - 18:00)');
INSERT INTO SHIFT (ID, NAME) VALUES (2, 'Morning (08:00 - 14:00)');
INSERT INTO SHIFT (ID, NAME) VALUES (3, 'Afternoon (14:00 - 20:00)');
INSERT INTO SHIFT (ID, NAME) VALUES (4, 'Weekend');

INSERT INTO JOB_POSITION (ID, NAME) VALUES ( 1, 'Director');
INSERT INTO JOB_POSITION (ID, NAME) VALUES ( 2, 'Manager');
INSERT INTO JOB_POSITION (ID, NAME) VALUES ( 3, 'Assistant Manager');
INSERT INTO JOB_POSITION (ID, NAME) VALUES ( 4, 'Supervisor');
INSERT INTO JOB_POSITION (ID, NAME) VALUES ( 5, 'Cashier');
INSERT INTO JOB_POSITION (ID, NAME) VALUES ( 6, 'Sales Assistant');
INSERT INTO JOB_POSITION (ID, NAME) VALUES ( 7, 'Storekeeper');
INSERT INTO JOB_POSITION (ID, NAME) VALUES ( 8, 'Purchasing Clerk');
INSERT INTO JOB_POSITION (ID, NAME) VALUES ( 9, 'Accounts Clerk');
INSERT INTO JOB_POSITION (ID, NAME) VALUES (10, 'Driver');
INSERT INTO JOB_POSITION (ID, NAME) VALUES (11, 'General Worker');


/* ------------------------------------------------------------------ */
/* Generators past the shipped ids                                     */
/* ------------------------------------------------------------------ */

SET GENERATOR GEN_COMPANY_ID TO 1;
SET GENERATOR GEN_USER_LEVEL_ID TO 3;
SET GENERATOR GEN_FEATURE_ID TO 59;
SET GENERATOR GEN_COUNTRY_ID TO 45;
SET GENERATOR GEN_SHIFT_ID TO 4;
SET GENERATOR GEN_JOB_POSITION_ID TO 11;
