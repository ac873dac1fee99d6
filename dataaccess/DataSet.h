#pragma once
// A query result, buffered whole: the record count is known at once, fields are found by name
// (the first column of that name or alias wins), a NULL read as a number is 0. An editable
// dataset (QueryRecordsEx) records its edits and saves them with applyUpdates().
//
// The class is complete in this header so that every deliverable can use datasets that
// zoDataAccess made; saving goes back to the connection through a virtual call.

#include "foundation/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cmath>

class ZoConnection;

enum class ZoFieldType {
    Text,
    Integer,
    Numeric,
    Float,
    Date,
    Time,
    Timestamp,
    Blob,
    TextBlob,
    Boolean,
    Null
};

struct ZoColumn {
    QString name; // alias or field name, as the database gives it
    QString relation; // table the column comes from, when it is a plain column
    QString sourceName; // the column's own name in that table
    ZoFieldType type = ZoFieldType::Text;
    int scale = 0; // decimals of a NUMERIC or DECIMAL column
};

// One value of the current row. NUMERIC values are kept as exact decimal text.
class ZoField {
public:
    ZoField() = default;
    ZoField(const QVariant& v, ZoFieldType t)
        : m_value(v)
        , m_type(t)
    { }
    bool isNull() const { return m_value.isNull() || !m_value.isValid(); }
    const QVariant& value() const { return m_value; }
    ZoFieldType type() const { return m_type; }
    QString asString() const
    {
        if (isNull())
            return {};
        switch (m_type) {
        case ZoFieldType::Date:
            return m_value.toDate().toString("yyyy-MM-dd");
        case ZoFieldType::Timestamp:
            return m_value.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
        case ZoFieldType::Time:
            return m_value.toTime().toString("hh:mm:ss");
        case ZoFieldType::Blob:
            return QString::fromUtf8(m_value.toByteArray());
        default:
            return m_value.toString();
        }
    }
    qint64 asInt64() const
    {
        if (isNull())
            return 0;
        bool ok = false;
        const qint64 v = m_value.toLongLong(&ok);
        return ok ? v : qint64(std::llround(m_value.toDouble()));
    }
    int asInteger() const { return int(asInt64()); }
    double asFloat() const { return isNull() ? 0.0 : m_value.toDouble(); }
    zo::Money asMoney() const
    {
        if (isNull())
            return {};
        if (m_type == ZoFieldType::Float)
            return zo::Money::fromDouble(m_value.toDouble());
        return zo::Money::parse(m_value.toString()).value_or(zo::Money {});
    }
    bool asBoolean() const { return asInt64() != 0 || m_value.toBool(); }
    QDateTime asDateTime() const
    {
        if (isNull())
            return {};
        if (m_type == ZoFieldType::Date)
            return QDateTime(m_value.toDate(), QTime(0, 0));
        return m_value.toDateTime();
    }
    QDate asDate() const
    {
        if (!isNull() && m_type == ZoFieldType::Date)
            return m_value.toDate(); // a day needs no moment (and no time zone) made of it
        return asDateTime().date();
    }
    QByteArray asBytes() const { return isNull() ? QByteArray() : m_value.toByteArray(); }

private:
    QVariant m_value;
    ZoFieldType m_type = ZoFieldType::Null;
};

// The index of the first column of that name or alias (case ignored), or -1.
inline int zoColumnIndex(const QVector<ZoColumn>& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// One row of a read whose rows are handed out as they are fetched (ZoConnection::forEachRow),
// read like the current row of a dataset. It refers to the reader's own buffers: valid only
// while the callback that receives it runs.
class ZoRecord {
public:
    ZoRecord(const QVector<ZoColumn>& columns, const QVector<QVariant>& values)
        : m_columns(columns)
        , m_values(values)
    { }
    int fieldCount() const { return int(m_columns.size()); }
    const QVector<ZoColumn>& columns() const { return m_columns; }
    const QVector<QVariant>& values() const { return m_values; }
    int fieldIndex(const QString& name) const { return zoColumnIndex(m_columns, name); }
    ZoField field(int index) const
    {
        if (index < 0 || index >= m_columns.size())
            return {};
        return ZoField(m_values.value(index), m_columns[index].type);
    }
    ZoField field(const QString& name) const { return field(fieldIndex(name)); }
    ZoField operator[](const QString& name) const { return field(name); }

private:
    const QVector<ZoColumn>& m_columns;
    const QVector<QVariant>& m_values;
};

class ZoDataSet {
public:
    enum class RowState { Unchanged, Modified, Inserted, Deleted };
    struct Row {
        QVector<QVariant> values;
        QVector<QVariant> original;
        RowState state = RowState::Unchanged;
    };

    ZoDataSet() = default;
    ZoDataSet(QVector<ZoColumn> columns, QVector<Row> rows)
        : m_columns(std::move(columns))
        , m_rows(std::move(rows))
    { }
    virtual ~ZoDataSet() = default;

    // ---- reading
    int recordCount() const { return int(m_rows.size()) - m_deleted; }
    bool isEmpty() const { return recordCount() == 0; }
    int fieldCount() const { return int(m_columns.size()); }
    const QVector<ZoColumn>& columns() const { return m_columns; }
    QString fieldName(int i) const { return m_columns.value(i).name; }
    int fieldIndex(const QString& name) const { return zoColumnIndex(m_columns, name); }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    void first() { m_pos = 0; }
    void last() { m_pos = std::max(0, recordCount() - 1); }
    void next()
    {
        if (m_pos < recordCount())
            ++m_pos;
    }
    void prior()
    {
        if (m_pos > 0)
            --m_pos;
    }
    bool eof() const { return m_pos >= recordCount(); }
    bool bof() const { return m_pos == 0; }
    int recNo() const { return m_pos; }
    void moveTo(int i) { m_pos = std::clamp(i, 0, recordCount()); }

    ZoField field(const QString& name) const { return field(fieldIndex(name)); }
    ZoField field(int index) const
    {
        if (index < 0 || index >= m_columns.size() || eof())
            return {};
        return ZoField(currentRow().values.value(index), m_columns[index].type);
    }
    ZoField operator[](const QString& name) const { return field(name); }

    // One column of every row, as text or as whole numbers (NULL gives empty text or 0).
    QStringList texts(const QString& name) const
    {
        QStringList out;
        const int i = fieldIndex(name);
        for (int r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].state != RowState::Deleted)
                out << ZoField(m_rows[r].values.value(i), m_columns.value(i).type).asString();
        return out;
    }
    QList<qint64> integers(const QString& name) const
    {
        QList<qint64> out;
        const int i = fieldIndex(name);
        for (int r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].state != RowState::Deleted)
                out << ZoField(m_rows[r].values.value(i), m_columns.value(i).type).asInt64();
        return out;
    }

    // ---- editing (datasets from QueryRecordsEx)
    bool isEditable() const { return m_connection != nullptr; }
    const QString& tableName() const { return m_table; }
    void edit()
    {
        if (eof())
            return;
        Row& r = currentRow();
        if (r.state == RowState::Unchanged) {
            r.original = r.values;
            r.state = RowState::Modified;
        }
    }
    void insert()
    {
        Row r;
        r.values.resize(m_columns.size());
        r.state = RowState::Inserted;
        m_rows.append(r);
        m_pos = recordCount() - 1;
    }
    void setValue(const QString& name, const QVariant& value)
    {
        const int i = fieldIndex(name);
        if (i < 0 || eof())
            return;
        Row& r = currentRow();
        if (r.state == RowState::Unchanged) {
            r.original = r.values;
            r.state = RowState::Modified;
        }
        r.values[i] = value;
    }
    void post() { }
    void deleteRecord()
    {
        if (eof())
            return;
        Row& r = currentRow();
        if (r.state == RowState::Inserted) {
            m_rows.removeAt(m_rowIndex(m_pos));
        } else {
            if (r.state == RowState::Unchanged)
                r.original = r.values;
            r.state = RowState::Deleted;
            ++m_deleted;
        }
        if (m_pos >= recordCount())
            m_pos = std::max(0, recordCount() - 1);
    }
    // Saves the edits to the table of the SELECT; returns the number of errors (0: all saved).
    // The edits are saved all together or not at all.
    inline int applyUpdates(int maxErrors = 0);
    QString lastError() const { return m_error; }

    // ---- for zoDataAccess
    void attach(ZoConnection* connection, const QString& table)
    {
        m_connection = connection;
        m_table = table;
    }
    QVector<Row>& rows() { return m_rows; }
    void setError(const QString& e) { m_error = e; }
    void clearChanges()
    {
        QVector<Row> kept;
        for (Row& r : m_rows)
            if (r.state != RowState::Deleted) {
                r.state = RowState::Unchanged;
                r.original.clear();
                kept.append(r);
            }
        m_rows = kept;
        m_deleted = 0;
        m_pos = std::min(m_pos, std::max(0, recordCount() - 1));
    }

private:
    QVector<int> visibleRows() const
    {
        QVector<int> v;
        v.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].state != RowState::Deleted)
                v.append(i);
        return v;
    }
    int m_rowIndex(int visible) const
    {
        if (m_deleted == 0)
            return visible;
        return visibleRows().value(visible, -1);
    }
    const Row& currentRow() const { return m_rows[m_rowIndex(m_pos)]; }
    Row& currentRow() { return m_rows[m_rowIndex(m_pos)]; }

    QVector<ZoColumn> m_columns;
    QVector<Row> m_rows;
    int m_pos = 0;
    int m_deleted = 0;
    ZoConnection* m_connection = nullptr;
    QString m_table;
    QString m_error;
};
