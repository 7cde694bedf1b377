/*
 * Prints a sine curve to PDF, has pdftoppm turn the page into an image and finds the curve again
 * by its colour, so that its size and place can be checked in real millimetres. printedPage
 * delivers the image together with printPicture's message, and colourExtent reduces the image to a
 * rectangle the tests compare with millimetres times ten. Measuring needs pdftoppm, so the tests
 * skip that part where it is not installed.
 */
#include "gui/export/print_picture.h"
#include "graph/graph_fixture.h"
#include "render/painter_canvas.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace lorimund;
using lorimund::testing::GraphFixture;

namespace {
// Row 0 is the curve whose colour the tests look up with colourOf(0). Canvas and view are both
// square, 400 pixels for 10 units, so both axes have the same scale.
struct PrintGraph : GraphFixture {
    PrintGraph() : GraphFixture(400, 400, std::make_unique<ImageCanvas>(400, 400))
    {
        function(0, QStringLiteral("sin(_x)"));
        view(-5, 5, -5, 5);
        draw();
    }
};

// The page printed into a PDF file, rendered at 254 dpi (ten pixels a millimetre).
QImage printedPage(PrintGraph &g, const ExportOptions &o, QPageLayout::Orientation orientation, QString *problem,
                   const QString &keepAs = QString())
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("seite.pdf"));
    {
        // The printer has its own block so that it is destroyed, and the PDF finished, before the
        // file is copied or converted.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        *problem = printPicture(printer, *g.graph, g.model, o);
    }
    // Both cases give a null image; an empty problem tells the caller that printing itself went
    // well.
    if (!problem->isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        return QImage();
    if (!keepAs.isEmpty())
        QFile::copy(pdf, keepAs);
    // -singlefile keeps the page number out of the output name, so the result is s.png, the name
    // loaded below.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("s"))});
    return QImage(dir.filePath(QStringLiteral("s.png")));
}

// The extent of the row's colour on the page: left, right, top, bottom pixels.
QRect colourExtent(const QImage &page, const QColor &row)
{
    QRect r;
    for (int y = 0; y < page.height(); y += 1)
        for (int x = 0; x < page.width(); x += 1) {
            const QColor c = page.pixelColor(x, y);
            // The differences of the three channels are added, so slightly blended pixels still
            // count: 20 + 20 + 19 = 59 is taken, 20 + 20 + 20 = 60 is not.
            if (std::abs(c.red() - row.red()) + std::abs(c.green() - row.green()) + std::abs(c.blue() - row.blue()) <
                60)
                r = r.isNull() ? QRect(x, y, 1, 1) : r.united(QRect(x, y, 1, 1));
        }
    // Still null, with width 0, if no pixel matched.
    return r;
}
} // namespace

TEST(Printing, TrueScaleCentredOnTheA4Page)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    PrintGraph g;
    ExportOptions o;
    o.size = ExportOptions::Size::Scale;
    o.cmPerUnitX = o.cmPerUnitY = 1.5; // 15 x 15 cm
    for (auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(int(orientation));
        QString problem;
        const QImage page = printedPage(g, o, orientation, &problem,
                                        orientation == QPageLayout::Portrait ? QStringLiteral("/tmp/lorimund-print-test.pdf")
                                                                             : QString());
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        const QSize a4 = orientation == QPageLayout::Portrait ? QSize(2100, 2970) : QSize(2970, 2100);
        ASSERT_NEAR(page.width(), a4.width(), 2);
        ASSERT_NEAR(page.height(), a4.height(), 2);
        // sin over the whole width of the graph: 10 units of 1.5 cm, centred on the page.
        const QRect sine = colourExtent(page, PainterCanvas::toColor(g.colourOf(0)));
        EXPECT_NEAR(sine.width(), 1500, 6);
        EXPECT_NEAR(sine.center().x(), a4.width() / 2.0, 6);
        // Between -5 and 5 the sine reaches both -1 and 1, so its middle is also the middle of the
        // page.
        EXPECT_NEAR(sine.height(), 2 * 150, 8) << "from -1 to 1 at 1.5 cm a unit";
        EXPECT_NEAR(sine.center().y(), a4.height() / 2.0, 6);
    }
}

TEST(Printing, TooLargeForThePage)
{
    PrintGraph g;
    ExportOptions o;
    o.size = ExportOptions::Size::Scale;
    o.cmPerUnitX = o.cmPerUnitY = 2.5; // 25 x 25 cm do not fit on A4 within its margins
    QString problem;
    // The refusal is read from problem alone, so this half runs without pdftoppm. Portrait A4
    // leaves 210 - 30 = 180 mm of width for the 250 mm.
    printedPage(g, o, QPageLayout::Portrait, &problem);
    EXPECT_TRUE(problem.startsWith(QStringLiteral("Im Maßstab ist das Bild 250 x 250 mm groß"))) << problem.toStdString();

    // A given size is made smaller to fit instead.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    o.size = ExportOptions::Size::Millimetres;
    o.widthMm = o.heightMm = 400;
    // printedPage overwrites problem, so the earlier refusal cannot linger here.
    const QImage page = printedPage(g, o, QPageLayout::Portrait, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QRect sine = colourExtent(page, PainterCanvas::toColor(g.colourOf(0)));
    EXPECT_NEAR(sine.width(), 1800, 8) << "the printable width, 210 - 2 * 15 mm";
}
