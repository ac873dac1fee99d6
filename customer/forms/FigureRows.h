#pragma once
// Parts shared by the customer's money dialogs (Payment, Discount): a column of captioned
// figures, the panels that show them and the edit an amount is typed into.

#include <Qt>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

namespace zo::cust {

// A sunken panel showing a figure or a name, at least a text line high.
QLabel* FigurePanel(QWidget* parent, const char* objectName, Qt::Alignment align);

// The edit an amount is typed into: "0.00" at first, right-aligned, at most 16 characters of
// digits and one point, its text selected on entry so that a figure typed replaces it.
QLineEdit* AmountEdit(QWidget* parent, const char* objectName);

// The dialog's Done (the default button, off until there is something to save) and Cancel, at
// the right of a row added to root.
struct DoneCancel {
    QPushButton* done;
    QPushButton* cancel;
};
DoneCancel AddDoneCancel(QBoxLayout* root, QWidget* parent);

// Caption-and-control rows of a grid, added top-down; each caption is its control's buddy.
class FigureRows {
public:
    FigureRows(QGridLayout* grid, QWidget* parent);
    void add(const QString& caption, QWidget* control);
    // The rows added so far (the next row's number).
    int rows() const { return m_row; }

private:
    QGridLayout* m_grid;
    QWidget* m_parent;
    int m_row = 0;
};

} // namespace zo::cust
