#pragma once
// Sales by customer (the Customer Reports window) on a shop with sales, through the window
// (offscreen) as the user meets it:
// - over the shop's first two years of sales against the best statements that return the same
//   rows (the names read once, the range grouped by customer), ratio target 1.2;
// - from 1900-01-01 to today against the shop's own span of sales, ratio target 1.2, and the
//   process's peak memory during that refresh, target 200 MB;
// - from 1900-01-01 to 9999-12-31, the last day the pickers allow: timed to its end, with its
//   peak memory, target 300 MB;
// - Stop pressed at moments spread over a refresh (during the statement too): the time from the
//   press to the end of the refresh, target 300 ms, and the table and total kept.
// It prints the rows it timed. A shop without sales, a window that does not open, a table whose
// rows differ from the statements' or a stopped refresh that changed the table ends it at once
// with one line on stderr saying why.

namespace zo::bench {

class ClientLimit;

// Runs the bench on the shop the program is connected to, the administrator logged in and limit
// open on the same shop (startWindowBench); medians of runs after a warm-up. 0 when every part
// ran and checked out (the targets are printed, met or not), 1 otherwise.
int RunCustomerSalesBench(ClientLimit& limit, int runs);

} // namespace zo::bench
