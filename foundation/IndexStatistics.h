#pragma once
// The selectivity Firebird keeps for each index, by which its optimizer chooses a plan: computed
// when the index is made (on empty tables, when the database is created) or restored, and then
// kept until it is computed again. A database that grows in place would keep the figures of its
// empty tables for years, and plans chosen by them read whole tables once the tables are full.
// The program therefore recomputes them after the work that marks a grown database: month
// closing, a customer import, and every upgrade of the schema (one that applies no script too).
//
// Recomputing reads each index once and takes no lock that a till's sale waits for; it runs
// outside any transaction of the caller, each index in a transaction of its own.

#include <QString>
#include <QStringList>

class ZoConnection;

namespace zo {

// Recomputes the statistics of every active index the schema made (not the system's own), or,
// when tables are given, only of those tables' indexes. Refused when the connection is inside a
// transaction (the statements would run in it). False, with *error set, at the first index that
// fails; the indexes before it keep their new figures.
bool RecomputeIndexStatistics(ZoConnection& c, const QStringList& tables = {}, QString* error = nullptr);

} // namespace zo
