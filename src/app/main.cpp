#include "command_line.h"
#include "core/collection/sammlung.h"
#include "core/model/number_text.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "gui/shell/export_run.h"
#include "gui/shell/mother_view.h"
#include "gui/shell/qt_host.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The command line is read before QApplication: --help and --version need no screen.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const lorimund::CommandLine commandLine = lorimund::parseCommandLine(arguments, QStringLiteral(LORIMUND_VERSION));
    switch (commandLine.action) {
    case lorimund::CommandLine::Action::Help:
    case lorimund::CommandLine::Action::Version:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
        return 0;
    case lorimund::CommandLine::Action::Error:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stderr);
        return lorimund::kCommandLineErrorExit;
    case lorimund::CommandLine::Action::Export: {
        // No window and no display: the picture is drawn off screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication exportApp(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Lorimund"));
        QCoreApplication::setOrganizationName(QString());
        // Numbers in the picture (an animation's "a = 1,50") as the window writes them.
        lorimund::setUpNumberLocale();
        const lorimund::ExportRun run{commandLine.exportFile, commandLine.exportOptions, commandLine.collectionFile,
                                      commandLine.entry, commandLine.animation};
        const QString problem = lorimund::runExport(run, lorimund::App::defaultProgramFolder());
        if (problem.isEmpty())
            return 0;
        std::fputs((problem + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        return lorimund::kCommandLineErrorExit;
    }
    case lorimund::CommandLine::Action::Run:
        break;
    }

    QApplication qtApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lorimund"));
    QCoreApplication::setOrganizationName(QString());
    QGuiApplication::setDesktopFileName(QStringLiteral("de.lorimund.Lorimund"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lorimund.svg")));
    lorimund::installGermanQtTranslations();
    lorimund::setUpNumberLocale();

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
    // Once the windows are up: a collection given on the command line (a double click in
    // a file manager) opens as "Öffnen" does, after the usual question; a missing or
    // unreadable one is told and the program goes on as started. Then the caret waits in
    // the first row, ready for typing.
    const QString given =
        commandLine.collectionFile.isEmpty() ? QString() : QFileInfo(commandLine.collectionFile).absoluteFilePath();
    QTimer::singleShot(0, &window, [&app, given] {
        if (!given.isEmpty())
            app.collection().openNamed(given);
        app.termEditor().focusRow(0);
    });
    return qtApp.exec();
}
