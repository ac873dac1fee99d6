/*
 * Declares the permission manager: widget pointers created by the constructor, plus two id vectors
 * that mirror the feature tree and the current feature's permissions.
 */
#pragma once
// Permission Manager: the feature tree and, for the selected feature, its permitted user levels.

#include <QDialog>
#include <QVector>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ZoConnection;

class TfrmPermission : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPermission(ZoConnection& db, QWidget* parent = nullptr);

private:
    int selectedFeatureId() const;
    void tvFeatureChange();
    void refreshPermitLevel();
    void bbAddClick();
    void bbRemoveClick();
    void bbInheritClick();
    void storeLevels();

    ZoConnection& m_db;
    QTreeWidget* tvFeature;
    QListWidget* lbPermitLevel;
    QListWidget* lbAllLevel;
    QLabel* lblFeatures;
    QLabel* lblPermitUsrLevel;
    QLabel* lblAllUsrLevel;
    QPushButton* bbAdd;
    QPushButton* bbRemove;
    QPushButton* bbInherit;
    QPushButton* bbClose;
    QPushButton* bbHelp;

    // Feature ids in tree pre-order, filled once while the dialog is built.
    QVector<int> FeatureNodeIDs;
    // Permitted level ids of the current feature as last read; Add and Remove change the vector
    // before it is written back.
    QVector<int> PermittedLevelIDs;
};
