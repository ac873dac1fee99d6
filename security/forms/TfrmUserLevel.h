#pragma once
// User Level: the list of user levels, with New/Add for a new level and a navigator that
// deletes, renames (Post) or cancels an edit of the chosen level.

#include "security/core/UserLevelLogic.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class ZoConnection;

class TfrmUserLevel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUserLevel(ZoConnection& db, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload(int keepId = -1);
    void showCurrent();
    void discardChanges();
    void setNavigatorEnabled(bool on);
    void enterGrid();
    void btnNewClick();
    void btnAddClick();
    void postClick();
    void deleteClick();
    bool nameIsBlank(const QString& name);
    int currentLevelId() const;

    ZoConnection& m_db;
    QLineEdit* dbeUserLevel;
    QWidget* dbnUserLevel;
    QToolButton* nbDelete;
    QToolButton* nbPost;
    QToolButton* nbCancel;
    QPushButton* btnNewBrand;
    QPushButton* btnAddUserLevel;
    QPushButton* btnClose;
    QTableWidget* dbgBrand;
    QLabel* lblTotalUserLevel;

    QVector<zo::sc::UserLevelRow> m_levels;
    bool m_appending = false; // an empty row was appended by New and not added yet
};
