#pragma once
// Helpers of the security suites: the suite's database, users made straight in the database,
// event rows, and driving modal windows from a timer once they show.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoLgHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "security/core/PasswordHash.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace sectest {

using zo::test::Child;

inline ZoConnection* db()
{
    return zo::test::Shared();
}

// The fresh database a suite runs on, with zoSecurity and zoLanguageEN loaded once it is open.
struct SuiteDatabase {
    std::unique_ptr<zo::test::DatabaseFixture> fx;

    bool open()
    {
        fx = std::make_unique<zo::test::DatabaseFixture>();
        if (!fx->ok)
            return false;
        zoSc::binding().load();
        zoLg::binding().load();
        return true;
    }
    // Ends the session (unless told not to), closes the shared connection, drops the database.
    void close(bool logOut = true)
    {
        if (logOut)
            zo::test::LogOut();
        ZO_DA(DisconnectDB);
        fx.reset();
    }
    zo::test::DatabaseFixture* operator->() const { return fx.get(); }
};

inline QString text(int id)
{
    return ZO_LG(LoadLanguageText, id);
}

// A user with a hashed password (empty password: no hash).
inline bool addUser(const QString& id, const QString& password, int level, bool disabled = false)
{
    return db()->execute(
               QStringLiteral("INSERT INTO USERS (USER_ID, USER_PASSWORD, USER_LEVEL_ID, ACCOUNT_DISABLED) "
                              "VALUES (?, ?, ?, ?)"),
               { id, password.isEmpty() ? QString() : zo::HashPassword(password), level, disabled ? 1 : 0 })
        == 1;
}

inline QStringList eventTexts()
{
    return db()
        ->query(QStringLiteral("SELECT EVENT FROM EVENTLOG ORDER BY ID"))
        ->texts(QStringLiteral("EVENT"));
}

inline int count(const QString& sql, const QVariantList& params = {})
{
    return db()->queryValue(sql, params).toInt();
}

// Runs fn once a visible top-level widget of that class shows (polled every 10 ms, at most 10 s).
inline void whenShown(const char* className, std::function<void(QWidget*)> fn)
{
    auto* timer = new QTimer;
    auto* waited = new int(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, className, fn] {
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qstrcmp(w->metaObject()->className(), className) == 0)
                found = w;
        if (!found && ++*waited < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (found)
            fn(found);
    });
    timer->start();
}

inline void click(QWidget* w, const char* name)
{
    Child<QAbstractButton>(w, name)->click();
}

// Runs fn in the window of that class once open() shows it, then closes it with its Close button.
inline void inWindow(
    const char* className, std::function<void(QWidget*)> fn, const std::function<void()>& open)
{
    whenShown(className, [fn](QWidget* w) {
        fn(w);
        click(w, "bbClose");
    });
    open();
}
inline void type(QWidget* w, const char* name, const QString& text)
{
    auto* e = Child<QLineEdit>(w, name);
    e->setText(text);
}

} // namespace sectest
