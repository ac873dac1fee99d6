#pragma once
// The sale side bar: a small tool window with one button per sale window.

#include <QWidget>

class QToolButton;

class TfrmSaleSideBar : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSaleSideBar(QWidget* parent = nullptr);
    QToolButton* btnPos = nullptr;
    QToolButton* btnSearch = nullptr;
    QToolButton* btnHistory = nullptr;
    QToolButton* btnReports = nullptr;

private:
    void openPosBeside();
};
