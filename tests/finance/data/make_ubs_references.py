#!/usr/bin/env python3
# Writes the UBS reference files of tst_accountingexport: every line typed field by field from
# the package layouts, independent of the code under test. Run it here to rewrite them on purpose.
# Typed from the UBS layouts, field by field; saved in Windows-1252 with CR LF.
def Q(v, n=1): return ['"%s"' % v] * n
def B(v, n=1): return [str(v)] * n

def artran(doc, code, period, close, amount, term, name):
    f = []
    f += Q('INV') + Q(doc) + Q('', 2) + Q(code) + B(period) + Q(close) + Q('CREDIT SALES') + Q('')   # 1-9
    f += Q('ZENTORO') + Q('TALVEN') + Q('', 5)                                                      # 10-16
    f += B(0, 2) + B(1) + B(amount) + B(0, 5) + B(amount) + B(0, 4) + B(amount, 2) + B(0) + B(amount)  # 17-34
    f += B(0, 8) + B(amount) + B(0, 7) + B(amount, 2)                                               # 35-52
    f += B('0.00', 20) + Q('') + Q(' ') + B('0.00', 3) + Q('/  /') + B(0) + Q('') + B(0) + Q('STAX')  # 53-82
    f += B(term + 'DAYS') + Q('') + B(0) + Q('', 2) + Q('/  /', 2) + Q('F') + B(1) + Q('  /')         # 83-92
    f += Q('', 28) + B('0.00', 4) + Q('', 12) + Q('L') + Q('') + Q(name) + Q('', 3) + Q('F') + Q('', 4)  # 93-147
    f += B('0.00') + Q('', 2) + B('0.00', 3) + Q('', 2) + Q('/  /') + Q('') + B('0.00', 2) + Q('/  /')  # 148-160
    f += Q('') + B('0.00', 2) + Q('', 2) + Q('/  /   ::', 2)                                         # 161-167
    assert len(f) == 167, len(f)
    return ','.join(f)

def ictran(doc, k, code, period, close, desc, qty, price, unit, total, sale, cscode, name, invupd, itemupd):
    f = []
    f += Q('INV') + Q(doc) + Q('') + B(k) + Q(code) + B(period) + Q(close) + B(1) + B(k)             # 1-9
    f += Q('') + B('.') + Q(desc) + Q('') + Q('ZENTORO') + Q('', 5) + B(0, 2) + B(-1)                # 10-22
    f += B(qty) + B(price) + Q(unit) + B(total) + B(0, 4) + B(total) + B(0, 4) + Q(' ')              # 23-36
    f += B(qty) + B(price) + Q(unit) + B(total) + B(0) + B(total) + B(0) + B(1, 2) + Q('') + Q('/  /', 2)  # 37-48
    f += B('DO%06d' % sale) + Q('', 6) + Q(cscode) + Q(' ') + Q('N', 2) + Q(' ') + Q('')             # 49-61
    f += B(0) + B(1) + B(0, 5) + B(1) + B(0, 9) + Q('') + Q('/  /') + B(0, 3) + Q('') + B(0, 4)      # 62-88
    f += Q(name) + Q('') + B(0) + Q(' ') + Q('Y') + Q('') + Q(' ', 5) + Q('') + Q(' ', 2) + Q('')    # 89-103
    f += B(0, 2) + Q('PIN_0') + B(0) + Q(' ') + Q('', 6) + B(0, 2) + B(' 1') + B(0) + Q('F') + B(0)  # 104-120
    f += Q('', 3) + B(0) + Q(invupd) + Q(invupd[-8:]) + Q(' ', 2) + Q('PIN_0', 2) + Q(itemupd, 2)    # 121-132
    assert len(f) == 132, len(f)
    return ','.join(f)

def post(rid, acct, period, date, batch, typ, ref, desc, debit, credit, flag, p, term, refund=False):
    f = B(rid) + [''] + B(acct) + B(period) + B(date) + B(batch) + ['', ''] + [typ] + B(ref) + ['']  # 1-11
    f += B(desc) + [''] * 4 + B(debit) + B(credit) + B(0, 4) + B(flag) + B(0) + [''] * 3             # 12-27
    f += ['P' if p else ''] + [''] * 8 + B(0) + [''] + [term] + B(0) + [''] * 4 + ['/  /']           # 28-45
    if refund:
        f += ['', '3', '', '0', '0']
    assert len(f) == (50 if refund else 45)
    return ','.join(f)

ah, on, cafe_q, cafe_b = 'Ah Seng Motor Trading', "O'Neil <Parts> & Co", 'Café Tan, Best Parts', 'Café Tan Best Parts'
pad, wiper = 'Brake pad set, front', 'Wiper blade 18 Aero'
upd = '01-04-2024 09:00:00'
files = {
 'ubs-artran9.csv': [
   artran('I000124', 'B001', '3', '29-02-2024', '12.5', '', on),
   artran('I000125', 'A001', '3', '05-03-2024', '800', '30', ah),
   artran('I000126', 'C001', '3', '31-03-2024', '1234567.89', '30', cafe_q)],
 'ubs-ictran9.csv': [
   ictran('I000124', 1, 'B001', '3', '29-02-2024', pad, '1', '500', 'SET', '500.00', 2, '500-000', on, upd, '06-01-2024 11:00:00'),
   ictran('I000124', 2, 'B001', '3', '29-02-2024', pad, '1', '120', 'SET', '120.00', 5, '500-000', on, upd, '03-02-2024 09:00:00'),
   ictran('I000125', 1, 'A001', '3', '05-03-2024', pad, '1', '1000', 'SET', '1000.00', 1, '500-000', ah, upd, '05-01-2024 10:00:00'),
   ictran('I000125', 2, 'A001', '3', '05-03-2024', pad, '1', '250.5', 'SET', '250.50', 3, '500-000', ah, upd, '20-01-2024 15:30:00'),
   ictran('I000125', 3, 'A001', '3', '05-03-2024', pad, '1', '400', 'SET', '400.00', 4, '500-000', ah, upd, '01-02-2024 00:00:00'),
   ictran('I000125', 4, 'A001', '3', '05-03-2024', pad, '1', '800', 'SET', '800.00', 6, '500-000', ah, upd, '02-03-2024 09:15:00'),
   ictran('I000126', 1, 'C001', '3', '31-03-2024', wiper, '3', '12.5', 'PC', '37.50', 12, '500-000', cafe_q, upd, '30-03-2024 16:45:00'),
   ictran('I000126', 2, 'C001', '3', '31-03-2024', pad, '2', '1234567.89', 'SET', '2469135.78', 12, '500-000', cafe_q, upd, '30-03-2024 16:45:00')],
 'ubs-cash-sales.csv': [
   post(501, '500-100', '3', '03.03.2024', 'B04', 'GD', 'CB000009', 'CASH IN HAND', '0', '12.50', 'V', False, ''),
   post(502, '310-000', '3', '03.03.2024', 'B04', 'GC', 'CB000009', 'CASH SALES', '12.50', '0', 'Z', False, ''),
   post(503, '500-100', '3', '31.03.2024', 'B04', 'GD', 'CB000010', 'CASH IN HAND', '0', '1234567.89', 'V', False, ''),
   post(504, '310-000', '3', '31.03.2024', 'B04', 'GC', 'CB000010', 'CASH SALES', '1234567.89', '0', 'Z', False, '')],
 'ubs-credit-notes.csv': [
   post(105, 'B001', '3', '20/03/2024', 'B02', 'RC', 'CN000002', 'SALES RETURNED/DISCOUNT', '0', '100.00', 'C', True, ''),
   post(106, '510-000', '3', '20/03/2024', 'B02', 'GD', 'CN000002', on, '100.00', '0', 'Z', False, ''),
   post(111, 'C001', '3', '26/03/2024', 'B02', 'RC', 'CN000003', 'SALES RETURNED/DISCOUNT', '0', '12.50', 'C', True, '30DAYS'),
   post(112, '510-000', '3', '26/03/2024', 'B02', 'GD', 'CN000003', cafe_b, '12.50', '0', 'Z', False, '30DAYS'),
   post(113, '310-000', '3', '12/03/2024', 'B05', 'GC', 'CN000004', 'CASH SALES RETURNED', '0', '800.00', 'V', False, '', True),
   post(114, '510-000', '3', '12/03/2024', 'B05', 'GD', 'CN000004', 'CASH SALES', '800.00', '0', 'Z', False, '', True)],
 'ubs-payments.csv': [
   post(101, 'A001', '3', '15/03/2024', 'B03', '', 'OR000005', 'PAYMENT', '0', '600.00', 'P', True, '30DAYS'),
   post(102, '320-000', '3', '15/03/2024', 'B03', '', 'OR000005', ah, '600.00', '0', 'Z', False, '30DAYS'),
   post(103, 'A001', '3', '15/03/2024', 'B03', '', 'OR000006', 'PAYMENT', '0', '100.00', 'P', True, '30DAYS'),
   post(104, '320-000', '3', '15/03/2024', 'B03', '', 'OR000006', ah, '100.00', '0', 'Z', False, '30DAYS'),
   post(107, 'A001', '3', '31/03/2024', 'B03', '', 'OR000008', 'PAYMENT', '0', '50.00', 'P', True, '30DAYS'),
   post(108, '320-000', '3', '31/03/2024', 'B03', '', 'OR000008', ah, '50.00', '0', 'Z', False, '30DAYS'),
   post(109, 'C001', '3', '25/03/2024', 'B03', '', 'OR000009', 'PAYMENT', '0', '1234567.89', 'P', True, '30DAYS'),
   post(110, '320-000', '3', '25/03/2024', 'B03', '', 'OR000009', cafe_b, '1234567.89', '0', 'Z', False, '30DAYS')],
}
for name, lines in files.items():
    open(name, 'wb').write(''.join(l + '\r\n' for l in lines).encode('cp1252'))
