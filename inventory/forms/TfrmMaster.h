#pragma once
// Master Table: categories, sub-categories and brands, each on its own tab with a grid, data-aware
// fields, a navigator and New/Add buttons.

#include "inventory/core/CatalogueLogic.h"

#include <QComboBox>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zo::ui {
class DataGrid;
class TDBNavigator;
}

// A drop-down list that tells when it is about to drop down.
class TDropDownCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
Q_SIGNALS:
    void dropDown();
};

class TfrmMaster : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMaster(QWidget* parent = nullptr);
    ~TfrmMaster() override;

    struct Tab {
        zo::inv::MasterKind kind;
        zo::ui::DataGrid* data = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* code = nullptr;
        QPlainTextEdit* desc = nullptr;
        QPushButton* btnNew = nullptr;
        QPushButton* btnAdd = nullptr;
        zo::ui::TDBNavigator* nav = nullptr;
        QLabel* total = nullptr;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    QWidget* buildTab(Tab& t, const QString& nameLabel, bool withDesc, bool sub);
    void fillCategoryList();
    void categoryChosen();
    void newRow(Tab& t);
    void addRow(Tab& t);
    void navigatorClicked(Tab& t, int button);
    void enterGrid(Tab& t);
    void updateTotal(Tab& t);
    QString parentId() const;

    Tab m_cat, m_sub, m_brand;
    QTabWidget* m_pages = nullptr;
    TDropDownCombo* cbxCategory = nullptr;
    QLineEdit* dbeParentHierarchy = nullptr;
};
