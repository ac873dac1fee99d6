// Compiled only by the core_without_widgets test, which expects this include to be refused.
#include <QWidget>
