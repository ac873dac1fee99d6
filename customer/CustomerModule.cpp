#include "customer/CustomerModule.h"

#include "customer/forms/TfrmReceivePayment.h"
#include "foundation/General.h"
#include "foundation/ui/FormCommon.h"

#include <memory>

namespace zo::cust {

ModuleWindows& Windows()
{
    static ModuleWindows w;
    return w;
}

bool ReceivePayment(QWidget* owner, int customerId, const QString& customerName)
{
    ZoConnection* c = ui::Connection();
    if (!c) {
        SoundMessageDlg(QStringLiteral("There is no connection to the database."), MsgKind::Error, mbOK);
        return false;
    }
    std::unique_ptr<TfrmReceivePayment> dialog(new TfrmReceivePayment(owner, *c, customerId, customerName));
    return dialog->exec() == QDialog::Accepted;
}

}  // namespace zo::cust
