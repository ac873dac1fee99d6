/*
 * An id and a name, the id -1 until set.
 */
#pragma once
#include <QString>
#include <QVector>
namespace zo {
struct IdName {
    int id = -1;
    QString name;
};
using IdNameList = QVector<IdName>;
} // namespace zo
