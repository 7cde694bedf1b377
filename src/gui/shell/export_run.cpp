/*
 * Carries out one export without a window and returns a message in German when a step fails. The
 * file ending and the collection file are checked first; then the program's core starts in a
 * temporary folder, a collection entry is loaded if one is asked for, and the picture or animation
 * is written. The result of the export function is passed on as it is.
 */
#include "gui/shell/export_run.h"

#include "core/base/quiet_host.h"
#include "core/collection/sammlung.h"
#include "core/graph/graphform.h"
#include "core/shell/app.h"
#include "render/animation_export.h"
#include "render/picture_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace lorimund {

namespace {
// The graph window's picture size when the settings file names none, in pixels.
constexpr int kDefaultGraphPixels = 600;
} // namespace

QString runExport(const ExportRun &run, const QString &programFolder)
{
    ExportOptions options = run.options;
    AnimationRequest::Format animationFormat{};
    const bool animation = !run.animation.parameter.isEmpty();
    // A named parameter makes the run an animation, and each kind of run has its own endings. The
    // call that checks the ending also fills in the format used at the end.
    if (animation && !animationFormatForFile(run.file, animationFormat))
        return QStringLiteral("Die Datei „%1“ einer Animation hat keine bekannte Endung (.gif oder .mp4).")
            .arg(run.file);
    if (!animation && !formatForFile(run.file, options.format))
        return QStringLiteral("Die Datei „%1“ hat keine bekannte Endung (.png, .svg oder .pdf).").arg(run.file);
    QString collection;
    if (!run.collectionFile.isEmpty()) {
        collection = QFileInfo(run.collectionFile).absoluteFilePath();
        // isFile() turns away a folder, which would exist and be readable too.
        if (!QFileInfo(collection).isFile() || !QFileInfo(collection).isReadable())
            return QStringLiteral("Die Sammlungsdatei „%1“ kann nicht gelesen werden.").arg(run.collectionFile);
    }
    // The run's own program folder: a copy of the working collection and the settings.
    QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("Es konnte kein temporärer Ordner angelegt werden.");
    for (const char *name : {"lorimund.tmp", "Lorimund.ini"}) {
        const QString from = QDir(programFolder).filePath(QString::fromLatin1(name));
        // A missing file is passed over, and the program then starts without it.
        if (QFile::exists(from))
            QFile::copy(from, folder.filePath(QString::fromLatin1(name)));
    }
    QuietHost host;
    // folder and host are declared before app and so are destroyed after it; the temporary folder
    // is removed only when app is gone.
    App app(host, folder.path());
    app.startup();
    graphform &graph = app.graph();
    if (!(graph.picWidth > 0 && graph.picHeight > 0)) {
        // No window: the graph window's size as the settings file keeps it.
        const double fallback = kDefaultGraphPixels * 15.0;
        // Without a stored size, 600 pixels times 15 make 9000, so w is 9000 + 305 = 9305 and h is
        // 9000 + 705 = 9705.
        const auto [w, h] = app.graphInnerSize().value_or(std::make_pair(fallback + 50 + 255, fallback + 450 + 255));
        graph.Form_Resize(w, h, 255, 255);
    }
    if (!collection.isEmpty()) {
        sammlung &s = app.collection();
        const QString problem = s.loadcoll(collection, 0);
        // A load without a problem text can still leave no entries; both cases fail here, and the
        // text is added only when there is one.
        if (!problem.isEmpty() || s.entries.empty())
            return QStringLiteral("Die Sammlungsdatei „%1“ enthält keine lesbaren Einträge.").arg(run.collectionFile) +
                   (problem.isEmpty() ? QString() : QStringLiteral(" ") + problem);
        int index = 0;
        // Without an entry name the index stays 0, the first entry. An unknown name gives 0 - 1 =
        // -1, which the range check catches.
        if (!run.entry.isEmpty()) {
            index = s.find(run.entry) - 1; // 1-based, 0 when there is none
            if (index < 0 || index >= int(s.entries.size()))
                return QStringLiteral("Die Sammlung „%1“ hat keinen Eintrag „%2“.")
                    .arg(QFileInfo(run.collectionFile).fileName(), run.entry);
        }
        s.select(index);
    }
    if (animation) {
        const PlotModel &m = app.model();
        const int slot = m.findParam(run.animation.parameter);
        // The slot is checked before it serves as an index into params.
        if (!isFamilySlot(slot) || !m.derived.params[std::size_t(slot)].inUse())
            return QStringLiteral("Die Graphik hat keinen Parameter „%1“.").arg(run.animation.parameter);
        const ParamSlot &p = m.doc.params[std::size_t(slot)];
        AnimationRequest r;
        r.slot = slot;
        // A limit that is not given falls back to the parameter's own range; the step and the mode
        // come from its timer settings.
        r.from = run.animation.from.value_or(p.paramMin);
        r.to = run.animation.to.value_or(p.paramMax);
        r.frames = run.animation.frames;
        r.step = p.paramTimerStep;
        r.mode = p.paramTimerMode;
        r.fps = run.animation.fps;
        r.format = animationFormat;
        // With any other kind of size, width and height stay as AnimationRequest sets them.
        if (options.size == ExportOptions::Size::Pixels) {
            r.width = options.widthPixels;
            r.height = options.heightPixels;
        }
        r.legend = options.legend;
        r.blackWhite = options.blackWhite;
        r.showValue = run.animation.showValue;
        return exportAnimation(graph, app.model(), app.evaluator(), r, QFileInfo(run.file).absoluteFilePath());
    }
    return exportPicture(graph, app.model(), options, QFileInfo(run.file).absoluteFilePath());
}

} // namespace lorimund
