#pragma once
// Helpers of the security suites: the suite's database, language texts,
// event rows, and windows driven through the shared test support.

#include "dataaccess/Connection.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoLgHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "security/core/PasswordHash.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowDriving.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace sectest {

using zo::test::AddUser;
using zo::test::Child;
using zo::test::Click;
using zo::test::db;
using zo::test::WhenShown;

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

inline QStringList eventTexts()
{
    return db()
        .query(QStringLiteral("SELECT EVENT FROM EVENTLOG ORDER BY ID"))
        ->texts(QStringLiteral("EVENT"));
}

inline int count(const QString& sql, const QVariantList& params = {})
{
    return db().queryValue(sql, params).toInt();
}

// Runs fn in the window of that class once open() shows it, then closes it with its Close button.
inline void inWindow(
    const char* className, std::function<void(QWidget*)> fn, const std::function<void()>& open)
{
    WhenShown(QLatin1String(className), [fn](QWidget* w) {
        fn(w);
        Click(w, "bbClose");
    });
    open();
}
inline void type(QWidget* w, const char* name, const QString& text)
{
    auto* e = Child<QLineEdit>(w, name);
    e->setText(text);
}

} // namespace sectest
