#include "core/collection/sammlung.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "gui/shell/mother_view.h"
#include "gui/shell/qt_host.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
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
    // The very first start opens the examples shipped with the program.
    app.collection().firstStartExamples = true;
    lorimund::motherView window(app);
    host.setParentWidget(&window);
    app.startup();
    // The whole screen for the windows inside: on a small screen nothing lies beyond its edge.
    if (const QScreen *screen = window.screen()) {
        const QRect room = screen->availableGeometry();
        window.resize(room.size());
        window.move(room.topLeft());
    }
    window.showMaximized();
    // Ready for typing once the windows are up: the caret waits in the first row.
    QTimer::singleShot(0, &window, [&app] { app.termEditor().focusRow(0); });
    return qtApp.exec();
}
