#include "foundation/ui/BarLabels.h"

#include <QDate>
#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>

namespace zo::ui {

namespace {

// The lines of words split into count lines at blanks with the narrowest widest line.
QStringList EvenLines(const QStringList& words, int count, const QFontMetricsF& metrics, qreal* widest)
{
    const int n = int(words.size());
    auto lineOf = [&](int from, int to) { return words.mid(from, to - from).join(QLatin1Char(' ')); };
    QStringList best;
    *widest = std::numeric_limits<qreal>::max();
    // The breaks before word i (and j): every choice, the words being few.
    for (int i = 1; i < n; ++i)
        for (int j = count == 3 ? i + 1 : n; j <= n - (count == 3 ? 1 : 0); ++j) {
            QStringList lines { lineOf(0, i) };
            if (count == 3)
                lines << lineOf(i, j);
            lines << lineOf(count == 3 ? j : i, n);
            qreal w = 0;
            for (const QString& line : lines)
                w = std::max(w, metrics.horizontalAdvance(line));
            if (w < *widest) {
                *widest = w;
                best = lines;
            }
        }
    return best;
}

// The lines a turned line of a label is written in: a line wider than kTurnedLineWidth broken at
// blanks into the fewest lines (at most kMostLabelLines) that fit it, or into the most; a line
// that fits, or has no blank, as it is.
QStringList TurnedLines(const QString& line, const QFontMetricsF& metrics)
{
    if (metrics.horizontalAdvance(line) <= kTurnedLineWidth)
        return { line };
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    for (int count = 2; count <= std::min<int>(kMostLabelLines, int(words.size())); ++count) {
        qreal widest = 0;
        lines = EvenLines(words, count, metrics, &widest);
        if (widest <= kTurnedLineWidth)
            break;
    }
    return lines.size() < 2 ? QStringList { line } : lines;
}

QString Shortened(const QString& text, const QFontMetricsF& metrics, qreal room)
{
    return metrics.elidedText(text, Qt::ElideRight, room);
}

// A turned line in at most most lines (at least 1) of at most room: as TurnedLines breaks it
// while that fits; else filled a word at a time, a word wider than a line shortened on a line of
// its own, and the last line holding every word left, shortened.
QStringList FittedLines(const QString& line, const QFontMetricsF& metrics, qreal room, int most)
{
    const QStringList lines = TurnedLines(line, metrics);
    if (lines.size() <= most && std::all_of(lines.begin(), lines.end(), [&](const QString& l) {
            return metrics.horizontalAdvance(l) <= room;
        }))
        return lines;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    QString current;
    for (qsizetype w = 0; w < words.size(); ++w) {
        if (out.size() >= most - 1) {
            current.clear();
            out << Shortened(words.mid(w).join(QLatin1Char(' ')), metrics, room);
            break;
        }
        const QString tried = current.isEmpty() ? words[w] : current + QLatin1Char(' ') + words[w];
        if (metrics.horizontalAdvance(tried) <= room) {
            current = tried;
        } else if (current.isEmpty()) {
            out << Shortened(words[w], metrics, room);
        } else {
            out << current; // the word starts the next line
            current.clear();
            --w;
        }
    }
    if (!current.isEmpty())
        out << current;
    return out;
}

} // namespace

QList<int> LabelledBars(int count, const std::function<QString(int)>& labelOf, int most)
{
    const int n = std::max(0, count);
    QList<int> picked;
    if (n <= most) {
        picked.resize(n);
        std::iota(picked.begin(), picked.end(), 0);
        return picked;
    }
    QList<QDate> dates;
    dates.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString label = labelOf(i);
        const QDate d = label.size() == 10 ? QDate::fromString(label, Qt::ISODate) : QDate();
        if (!d.isValid()) {
            dates.clear();
            break;
        }
        dates << d;
    }
    using Rule = bool (*)(const QDate&);
    const Rule monday = [](const QDate& d) { return d.dayOfWeek() == 1; };
    const Rule monthFirst = [](const QDate& d) { return d.day() == 1; };
    const Rule yearFirst = [](const QDate& d) { return d.dayOfYear() == 1; };
    // Bars drawn as runs of days start on uneven days, so the days a rule picks may lie close
    // together: of the rule's picks, one nearer the last one kept than an even share of the axis
    // would give is passed over, and no two labels are drawn over each other.
    const int nearest = n / most;
    if (!dates.isEmpty()) {
        for (Rule rule : { monday, monthFirst, yearFirst }) {
            picked.clear();
            for (int i = 0; i < n; ++i)
                if (rule(dates[i]))
                    picked << i;
            if (picked.isEmpty() || picked.size() > most)
                continue;
            QList<int> apart { picked.first() };
            for (int i : picked)
                if (i - apart.last() >= nearest)
                    apart << i;
            return apart;
        }
    }
    picked.clear();
    const int every = (n + most - 1) / most;
    for (int i = 0; i < n; i += every)
        picked << i;
    return picked;
}

QString CategoryLabelText(const QString& label, const QFontMetricsF& metrics, bool turned, LabelRoom room)
{
    const QStringList own = label.split(QLatin1Char('\n'));
    QStringList lines;
    if (!turned) {
        lines = own;
    } else if (own.size() == 1) {
        lines = TurnedLines(label, metrics);
    } else {
        // The lines before the last, in the lines the room leaves; the last one whole.
        const int most = std::clamp(room.lines - 1, 1, kMostLabelLines);
        for (qsizetype i = 0; i + 1 < own.size(); ++i)
            lines << FittedLines(own[i], metrics, room.lineWidth, most);
        if (lines.size() > most) {
            const QString rest = lines.mid(most - 1).join(QLatin1Char(' '));
            lines = lines.mid(0, most - 1);
            const QChar more(0x2026);
            lines << Shortened(rest.endsWith(more) ? rest : rest + more, metrics, room.lineWidth);
        }
        lines << own.last();
    }
    if (lines.size() < 2)
        return label;
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

LabelRoom TurnedLabelRoom(qreal chartHeight, const QRectF& plot, int bars, const QFontMetricsF& metrics)
{
    // Qt Charts gives the axes under the plot at most two fifths of the chart's height below its
    // title (the plot starts some 4 pixels below that, past the chart's margins) and cuts a
    // label taller than what its axis got; the axis takes 4 to 7 pixels of its own (as measured
    // on charts of 200 to 470 pixels, with and without a title), and a few more are kept for the
    // way the axis measures its rich text. Across, a label has its bar's share of the plot less
    // the axis's padding, and at least a name and its day. Lines are never narrower than
    // kTurnedLineWidth, for which the report windows are sized (a chart not laid out at its size
    // yet shortens nothing that fits that).
    LabelRoom room;
    if (plot.isEmpty() || bars <= 0)
        return room;
    room.lineWidth = std::max(kTurnedLineWidth, 0.4 * (chartHeight - plot.top() + 4) - 9.5);
    const qreal across = plot.width() / bars - 16;
    room.lines = std::max(2, int(across / std::max<qreal>(1, metrics.lineSpacing())));
    return room;
}

void KeepApart(QStringList& texts)
{
    QSet<QString> seen;
    for (QString& text : texts) {
        while (seen.contains(text))
            text += QChar(0x200B); // a zero-width space: drawn as nothing
        seen.insert(text);
    }
}

} // namespace zo::ui
