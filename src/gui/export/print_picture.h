#pragma once

#include "core/export/export_options.h"

#include <QString>

class QPrinter;
class QWidget;

namespace lorimund {

class graphform;
class Host;
class PlotModel;

// The picture onto a printer's page, drawn anew at the printer's resolution: centred in
// the printable area, at its own size, so that a true scale stays true on paper. A
// picture larger than the area is made smaller to fit, except at true scale, where that
// is a German message (returned; empty when the page was printed).
QString printPicture(QPrinter &printer, graphform &graph, const PlotModel &model, const ExportOptions &options);

// "Drucken…" and "Druckvorschau": the settings (as for the export, without format),
// then Qt's print dialog or its preview.
void printGraphic(graphform &graph, PlotModel &model, Host &host, const QString &iniPath, QWidget *parent);
void previewGraphic(graphform &graph, PlotModel &model, Host &host, const QString &iniPath, QWidget *parent);

} // namespace lorimund
