#pragma once
// A printed list read back from its PDF with the place of every word (pdftotext -bbox), and the
// faults a reader of the page would see: a page without its "Date: <today> Page: n / N" line, a
// column caption missing from a page (a column printed alone elsewhere), amounts of one column
// not ending at one edge, words running into each other, a word off the paper, a word of a cell
// not printed whole.

#include <QDate>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace zo::test {

struct PdfWord {
    QString text;
    QRectF box; // points, from the page's top left corner
};

struct PdfWordPage {
    QSizeF size;
    QVector<PdfWord> words;
};

inline QString unescapeXml(QString s)
{
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

// The words of every page of a PDF; empty when pdftotext fails.
inline QVector<PdfWordPage> PdfWordPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<PdfWordPage> pages;
    const QStringList parts = html.split(QStringLiteral("</page>"));
    for (const QString& part : parts) {
        const auto head = page.match(part);
        if (!head.hasMatch())
            continue;
        PdfWordPage pg;
        pg.size = QSizeF(head.captured(1).toDouble(), head.captured(2).toDouble());
        for (auto it = word.globalMatch(part); it.hasNext();) {
            const auto m = it.next();
            const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
            pg.words << PdfWord { unescapeXml(m.captured(5)), QRectF(a, b) };
        }
        pages << pg;
    }
    return pages;
}

// What a printed list is checked against: the captions of its columns, its rows as the window
// shows them, and how many of its columns hold amounts (right-aligned).
struct ListExpectation {
    QStringList captions;
    QVector<QStringList> rows;
    int amountColumns = 0;
};

// The faults of a printed list; empty when it reads well.
inline QStringList ListPrintProblems(const QString& pdf, const ListExpectation& list)
{
    QStringList problems;
    const QVector<PdfWordPage> pages = PdfWordPages(pdf);
    if (pages.isEmpty())
        return { QStringLiteral("no pages read from %1").arg(pdf) };
    static const QRegularExpression amount(
        QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d\\d$|^-?\\d+\\.\\d\\d$"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QSet<QString> words;
    for (int i = 0; i < pages.size(); ++i) {
        const PdfWordPage& page = pages[i];
        QStringList texts;
        for (const PdfWord& w : page.words)
            texts << w.text;
        const QString joined = texts.join(QLatin1Char(' '));
        for (const QString& t : texts)
            words.insert(t);
        const QString pageLine
            = QStringLiteral("Date: %1 Page: %2 / %3").arg(today).arg(i + 1).arg(pages.size());
        if (!joined.contains(pageLine))
            problems << QStringLiteral("page %1 lacks \"%2\"").arg(i + 1).arg(pageLine);
        for (const QString& caption : list.captions)
            for (const QString& part : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (!texts.contains(part) && !joined.contains(caption))
                    problems << QStringLiteral("page %1 lacks the caption \"%2\"").arg(i + 1).arg(caption);

        // Amounts end at as many edges as there are amount columns.
        QVector<qreal> edges;
        for (const PdfWord& w : page.words) {
            if (!amount.match(w.text).hasMatch())
                continue;
            if (std::none_of(
                    edges.begin(), edges.end(), [&](qreal e) { return std::abs(e - w.box.right()) < 0.6; }))
                edges << w.box.right();
        }
        if (edges.size() > list.amountColumns)
            problems << QStringLiteral("page %1: amounts end at %2 places for %3 amount columns")
                            .arg(i + 1)
                            .arg(edges.size())
                            .arg(list.amountColumns);

        // Words on one line never overlap; no word leaves the paper.
        QMap<int, QVector<QRectF>> lines;
        for (const PdfWord& w : page.words) {
            lines[int(std::lround(w.box.top()))] << w.box;
            if (w.box.left() < 0 || w.box.right() > page.size.width() || w.box.bottom() > page.size.height())
                problems << QStringLiteral("page %1: \"%2\" leaves the paper").arg(i + 1).arg(w.text);
        }
        for (QVector<QRectF>& line : lines) {
            std::sort(line.begin(), line.end(),
                [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
            for (int k = 1; k < line.size(); ++k)
                if (line[k].left() < line[k - 1].right() - 0.5)
                    problems
                        << QStringLiteral("page %1: words overlap at x=%2").arg(i + 1).arg(line[k].left());
        }
    }
    // Every word of every cell printed whole.
    for (const QStringList& row : list.rows)
        for (const QString& cell : row)
            for (const QString& word : cell.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (!words.contains(word)) {
                    problems << QStringLiteral("\"%1\" is not printed whole").arg(cell);
                    break;
                }
    return problems;
}

} // namespace zo::test
