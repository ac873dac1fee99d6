#include "tests/support/WindowDriving.h"

#include "foundation/binding/zoInHeader.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace zo::test {

void WhenShown(const QString& name, std::function<void(QWidget*)> fn)
{
    constexpr int kPollMs = 10;
    constexpr int kPolls = 1000;
    auto* timer = new QTimer;
    timer->setInterval(kPollMs);
    QObject::connect(timer, &QTimer::timeout, [timer, name, fn, polls = 0]() mutable {
        QWidget* found = VisibleWindows(name).value(0);
        if (!found && ++polls < kPolls)
            return;
        timer->stop();
        timer->deleteLater();
        if (!found)
            qWarning("no window %s showed", qPrintable(name));
        fn(found);
    });
    timer->start();
}

void Click(QWidget* w, const QString& name)
{
    if (auto* b = Child<QAbstractButton>(w, name))
        b->click();
}

void Scan(QWidget* pos, const QString& text, const QString& edit)
{
    if (auto* e = Child<QLineEdit>(pos, edit)) {
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
    }
}

void Scan(QWidget* pos, int productId, int times)
{
    zoIn::binding().load();
    for (int i = 0; i < times; ++i)
        Scan(pos, ZO_IN(GetStockID, productId, QString(), QString()));
}

} // namespace zo::test
