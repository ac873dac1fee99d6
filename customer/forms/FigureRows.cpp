/*
 * Builds the widgets shared by the money dialogs: figure panels, amount edits and the Done/Cancel
 * row. FigureRows places caption and control pairs into a grid, captions in column 0 and controls
 * in column 1, and moves m_row down one after each pair.
 */
#include "customer/forms/FigureRows.h"

#include "foundation/ui/FormCommon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zo::cust {

QLabel* FigurePanel(QWidget* parent, const char* objectName, Qt::Alignment align)
{
    QLabel* p = ui::SunkenPanel(parent, objectName, align);
    // A minimum of 24 pixels keeps an empty panel a text line high.
    p->setMinimumHeight(24);
    return p;
}

QLineEdit* AmountEdit(QWidget* parent, const char* objectName)
{
    auto* e = ui::Named(new QLineEdit(QStringLiteral("0.00"), parent), objectName);
    e->setAlignment(Qt::AlignRight);
    e->setMaxLength(16);
    ui::InstallKeyFilter(e, ui::KeyFilterMode::DigitsOnePoint);
    ui::SelectAllOnEntry(e);
    return e;
}

DoneCancel AddDoneCancel(QBoxLayout* root, QWidget* parent)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    DoneCancel b { ui::AddButton(buttons, parent, QStringLiteral("&Done"), "bbnDone"),
        ui::AddButton(buttons, parent, QStringLiteral("&Cancel"), "bbnCancel") };
    b.done->setDefault(true);
    // Done starts off; the dialog turns it on once there is something to save.
    b.done->setEnabled(false);
    // Cancel is not auto-default, so Enter goes to Done.
    b.cancel->setAutoDefault(false);
    root->addLayout(buttons);
    return b;
}

FigureRows::FigureRows(QGridLayout* grid, QWidget* parent)
    : m_grid(grid)
    , m_parent(parent)
{ }

void FigureRows::add(const QString& caption, QWidget* control)
{
    m_grid->addWidget(ui::CaptionLabel(caption, m_parent, control), m_row, 0);
    m_grid->addWidget(control, m_row, 1);
    ++m_row;
}

} // namespace zo::cust
