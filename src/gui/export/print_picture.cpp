/*
 * Prints the graph or shows it in Qt's print preview, using the export dialog for the settings.
 * Both entry points run in the same order: ask for the options, prepare an A4 printer in the
 * orientation that suits the picture, let Qt's dialog run, and report a problem at the end. The
 * drawing itself is done in printPicture(), which computes the layout anew and fits it to the page
 * the printer has at that moment.
 */
#include "gui/export/print_picture.h"

#include "core/base/host.h"
#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "gui/export/export_dialog.h"
#include "render/picture_export.h"

#include <QLocale>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace lorimund {

// Works in device pixels. Say the printer has ten times kPixelsPerInch and the layout is 800 ×
// 500: the picture needs 8000 × 5000. On an area of 6000 × 9000 the factor is 0.75, the scale 7.5,
// and the result of 6000 × 3750 is placed at (0, 2625).
QString printPicture(QPrinter &printer, graphform &graph, const PlotModel &model, const ExportOptions &options)
{
    ExportOptions o = options;
    o.format = ExportOptions::Format::Pdf; // a printer has no pixels of its own to count
    PictureLayout layout;
    const QString problem = pictureLayout(graph, model, o, layout);
    if (!problem.isEmpty())
        return problem;
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    // Device pixels per layout unit; drawing at this scale gives the picture its true size on
    // paper.
    const double perPixel = printer.resolution() / PictureLayout::kPixelsPerInch;
    double scale = perPixel;
    const double w = layout.width * perPixel, h = layout.height * perPixel;
    // Half a device pixel of tolerance, so that a rounding difference doesn't shrink a picture
    // that fits exactly, or refuse it at true scale.
    if (w > area.width() + 0.5 || h > area.height() + 0.5) {
        // Shrinking would falsify the centimetres per unit the user asked for, so this size is
        // refused, with both measurements in millimetres.
        if (o.size == ExportOptions::Size::Scale) {
            const QLocale locale;
            const QRectF mm = printer.pageRect(QPrinter::Millimeter);
            return QStringLiteral("Im Maßstab ist das Bild %1 x %2 mm groß, der bedruckbare Bereich der Seite nur "
                                  "%3 x %4 mm. Bitte das andere Seitenformat (Hoch- oder Querformat), einen "
                                  "kleineren Maßstab oder einen kleineren Bereich wählen.")
                .arg(locale.toString(layout.widthMm(), 'f', 0), locale.toString(layout.heightMm(), 'f', 0),
                     locale.toString(mm.width(), 'f', 0), locale.toString(mm.height(), 'f', 0));
        }
        // One factor for both axes keeps the proportions; the smaller one makes both sides fit.
        scale *= std::min(area.width() / w, area.height() / h);
    }
    // Counted from the corner of the printable area, where a painter on a QPrinter has its origin
    // unless full page is set; the area's own position on the sheet is therefore not added.
    const QPointF offset((area.width() - layout.width * scale) / 2, (area.height() - layout.height * scale) / 2);
    if (!paintPicture(printer, scale, offset, graph, model, o, layout))
        return QStringLiteral("Der Drucker konnte nicht angesprochen werden.");
    return QString();
}

namespace {
// The settings as for the export; false when the user cancelled.
bool askOptions(graphform &graph, PlotModel &model, const QString &iniPath, const QString &title, QWidget *parent,
                ExportOptions &options)
{
    ExportDialog dialog(graph, model, loadExportOptions(iniPath), parent);
    dialog.setForPrinting(title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The hidden format stays the export's.
    options = dialog.options();
    // These are the same stored settings the export uses, so a size or title chosen for printing
    // appears in the next export dialog too.
    saveExportOptions(iniPath, options);
    return true;
}

// An empty problem means success and shows nothing, so callers can pass on the result of
// printPicture() unchecked.
void report(Host &host, const QString &problem, const QString &title)
{
    if (!problem.isEmpty())
        host.messageBox(problem, title, Host::Icon::Exclamation, Host::Buttons::Ok);
}

// A square picture stays upright, as only a strictly greater width turns the page.
void pageFor(QPrinter &printer, const PictureLayout &layout)
{
    // A picture wider than high goes across the page.
    printer.setPageOrientation(layout.width > layout.height ? QPageLayout::Landscape : QPageLayout::Portrait);
}
} // namespace

namespace {
// A printer for the picture: A4, across the page when the picture is wider than high.
void preparePrinter(QPrinter &printer, const graphform &graph, const PlotModel &model, const ExportOptions &options)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    // If the layout fails, the orientation is left as it is and nothing is said here;
    // printPicture() meets the problem again and returns its message.
    if (PictureLayout layout; pictureLayout(graph, model, options, layout).isEmpty())
        pageFor(printer, layout);
}
} // namespace

void printGraphic(graphform &graph, PlotModel &model, Host &host, const QString &iniPath, QWidget *parent)
{
    const QString title = QStringLiteral("Drucken");
    ExportOptions options;
    if (!askOptions(graph, model, iniPath, title, parent, options))
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Done before the print dialog opens, so that it starts with these page settings. What the
    // user changes there still counts, because printPicture() reads the page afterwards.
    preparePrinter(printer, graph, model, options);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return;
    report(host, printPicture(printer, graph, model, options), title);
}

void previewGraphic(graphform &graph, PlotModel &model, Host &host, const QString &iniPath, QWidget *parent)
{
    const QString title = QStringLiteral("Druckvorschau");
    ExportOptions options;
    if (!askOptions(graph, model, iniPath, title, parent, options))
        return;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, graph, model, options);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    QString problem;
    // Qt asks for the pages again when the page setup changes in the preview, so this can run
    // several times. Each run replaces the message, and a problem solved by turning the page is
    // forgotten. The captured locals stay valid because exec() returns before they go out of
    // scope.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *p) { problem = printPicture(*p, graph, model, options); });
    preview.exec();
    // Shown once the preview is closed, and only for the last drawing.
    report(host, problem, title);
}

} // namespace lorimund
