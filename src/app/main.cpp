#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "gui/shell/mother_view.h"
#include "gui/shell/qt_host.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication qtApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lorimund"));
    QCoreApplication::setOrganizationName(QString());
    QGuiApplication::setDesktopFileName(QStringLiteral("lorimund"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lorimund.svg")));
    lorimund::installGermanQtTranslations();

    lorimund::QtHost host;
    lorimund::App app(host, lorimund::App::defaultProgramFolder());
    lorimund::motherView window(app);
    host.setParentWidget(&window);
    app.startup();
    window.show();
    // Ready for typing once the windows are up: the caret waits in the first row.
    QTimer::singleShot(0, &window, [&app] { app.termEditor().focusRow(0); });
    return qtApp.exec();
}
