#pragma once
// What every bench checks before it prints a figure: that it timed what it names. A bench run on
// a shop without the rows it measures (a new database, the wrong shop) would print the times of
// empty reads and ratios over nothing; it ends at once instead, with one line on stderr saying
// what is missing, and exit code 1.
//
//   if (!shopHas("products", "SELECT COUNT(*) FROM PRODUCT", 100000)) return 1;   // BenchShop.h
//   if (!measured("stock status", rows, limitRows)) return 1;

#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace zo::bench {

// Says why the bench timed nothing, in one line naming the bench; 1, its exit code.
inline int nothingTimed(const QString& why)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(why));
    std::fflush(stderr);
    return 1;
}

// What a series timed: false (with its one line) when it found no rows, or, given the limit's
// rows (limitRows >= 0), when the window's rows are not the limit's: a ratio is only worth
// printing over the same rows on both sides.
inline bool measured(const QString& what, long long rows, long long limitRows = -1)
{
    if (rows <= 0) {
        nothingTimed(
            QStringLiteral("%1: no rows, nothing was timed (the shop lacks what this measures)").arg(what));
        return false;
    }
    if (limitRows >= 0 && rows != limitRows) {
        nothingTimed(QStringLiteral("%1: %2 rows made, the limit reads %3: no ratio over other rows")
                         .arg(what)
                         .arg(rows)
                         .arg(limitRows));
        return false;
    }
    return true;
}

} // namespace zo::bench
