#pragma once
// Vehicle: makers and the models of the selected maker, added through fields and edited in
// grids. Every change, typed in a field or in a grid, passes the same checks before it is saved;
// a refused change is reported and stays on screen.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zo::ui {
class DataGrid;
class TDBNavigator;
}

class TfrmVehicle : public QWidget {
    Q_OBJECT
public:
    explicit TfrmVehicle(QWidget* parent = nullptr);
    ~TfrmVehicle() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void addMaker();
    void addModel();
    void makerRowChanged(int previous, int current);
    void modelRowChanged(int previous, int current);
    void loadModels();
    // Checks and saves the pending changes of a grid; false (after the warning) when refused.
    bool saveMakers();
    bool saveModels();
    void navigatorClicked(bool makers, int button);
    void updateTotals();

    zo::ui::DataGrid* m_makers = nullptr;
    zo::ui::DataGrid* m_models = nullptr;
    zo::ui::TDBNavigator* DBNavigator1 = nullptr;
    zo::ui::TDBNavigator* DBNavigator2 = nullptr;
    QLineEdit* edtManufacturer = nullptr;
    QLineEdit* edtManufacturerCode = nullptr;
    QLineEdit* edtModel = nullptr;
    QLineEdit* edtModelCode = nullptr;
    QLineEdit* edtEngineCode = nullptr;
    QLineEdit* edtYear = nullptr;
    QLineEdit* edtVC = nullptr;
    QLabel* lblFor = nullptr;
    QLabel* lblTotalManufacturer = nullptr;
    QLabel* lblTotalModel = nullptr;
    int m_modelsMakerId = -1;
    bool m_reverting = false;
};
