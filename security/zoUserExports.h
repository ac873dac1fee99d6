#pragma once
// Operations zoUser.so offers: the employee and user manager.

#include "foundation/ZoExport.h"

class QApplication;

extern "C" {
ZO_EXPORT bool UserManager(QApplication* app);
}
