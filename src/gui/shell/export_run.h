#pragma once

#include "core/export/animation_plan.h"
#include "core/export/export_options.h"

#include <QString>

namespace lorimund {

// The picture of a command-line export, without a window.
struct ExportRun {
    QString file;           // the picture to write; its extension gives the format
    ExportOptions options;  // size, resolution, legend, black and white
    QString collectionFile; // empty: the plot on screen of the working copy
    QString entry;          // with a collection file: the entry to draw; empty the first one
    AnimationByName animation; // with a parameter: the animation (.gif or .mp4) of it
};

// Draws and writes the picture from the program folder's working copy (or the given
// collection) without touching the folder: the run works on a copy of its two files in
// a temporary folder that is removed afterwards. Needs a QGuiApplication (any platform,
// offscreen included). With an animation the parameter runs as the dialog records it:
// its slider's range unless given, its timer's step unless a frame count is given, its
// timer's mode. Returns a German message, empty when the file was written.
QString runExport(const ExportRun &run, const QString &programFolder);

} // namespace lorimund
