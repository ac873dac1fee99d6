// ZOApp: the program. Its libraries load first (a missing one is reported at once), then the
// start-up sequence runs until the main window closes.

#include "app/AppBindings.h"
#include "app/StartUp.h"
#include "app/core/AppInit.h"
#include "foundation/LocalTimeZone.h"
#include "foundation/ui/MessageBoxes.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    zo::NameLocalTimeZoneOnce();
    QApplication app(argc, argv);
    zo::ui::InstallMessageBoxes();
    QApplication::setApplicationName(QStringLiteral("Zentoro"));
    zo::RunProgramLoadSteps();
    const zo::app::SingleInstance instance(QCoreApplication::applicationFilePath());
    return zo::app::RunProgram(app, instance.isFirstInstance());
}
