#pragma once

#include "core/export/animation_plan.h"
#include "core/export/export_options.h"

#include <QString>
#include <QStringList>

namespace lorimund {

// What the command line asks of the program. It is read before the application
// object exists, so that --help and --version answer without a screen and
// without touching the program folder.
struct CommandLine {
    enum class Action {
        Run,     // start the program
        Help,    // print `text` on stdout, exit 0
        Version, // print `text` on stdout, exit 0
        Error,   // print `text` on stderr, exit 2
        Export,  // write the picture `exportFile` (or the animation) without a window
    };
    Action action = Action::Run;
    QString text;
    // The collection file named on the command line (the desktop entry passes it
    // with %f); empty when none was given.
    QString collectionFile;
    // --export: the picture's file, its options and the entry of the collection file.
    QString exportFile;
    ExportOptions exportOptions;
    QString entry;
    // --animation: the parameter recorded into exportFile (.gif or .mp4) and its run.
    AnimationByName animation;
};

// Reads `arguments` (the program name first, as in argv). Qt's own options for
// every GUI program (-platform, -style, -session, ...) are accepted and left to
// QApplication.
CommandLine parseCommandLine(const QStringList &arguments, const QString &version);

// Exit code of a command line that is not understood.
constexpr int kCommandLineErrorExit = 2;

} // namespace lorimund
