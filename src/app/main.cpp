#include "core/shell/app.h"
#include "gui/shell/mother_view.h"
#include "gui/shell/qt_host.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qtApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lorimund"));
    QCoreApplication::setOrganizationName(QString());
    lorimund::installGermanQtTranslations();

    lorimund::QtHost host;
    lorimund::App app(host, lorimund::App::defaultProgramFolder());
    lorimund::motherView window(app);
    host.setParentWidget(&window);
    app.startup();
    window.show();
    return qtApp.exec();
}
