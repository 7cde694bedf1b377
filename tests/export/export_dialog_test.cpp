/*
 * Tests the picture export from the user's side: the dialog with its preview and size line, then
 * the saving step with its file question. The dialog test changes settings through the widgets and
 * reads back options, text and preview image. The saving test feeds a scripted host with file
 * names and answers and reads the messages it collected, so no real dialog opens. The main
 * function at the end prepares Qt and the German locale on which the expected texts rely.
 */
#include "gui/export/export_dialog.h"
#include "graph/graph_fixture.h"
#include "render/painter_canvas.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lorimund;
using lorimund::testing::GraphFixture;

namespace {
// The view of 20 by 15 units on 400 by 300 pixels gives 20 pixels per unit on both axes; the true
// scale figures below start from these 20 and 15 units.
struct DialogGraph : GraphFixture {
    DialogGraph() : GraphFixture(400, 300, std::make_unique<ImageCanvas>(400, 300))
    {
        function(0, QStringLiteral("sin(_x)"));
        view(-10, 10, -7.5, 7.5);
        draw();
    }
};

// Counts columns, not pixels: the break leaves a column at its first blue pixel. Blue must exceed
// red and green by more than 50 each, so white, grey and black never count, nor do pale edge
// pixels of the curve.
int blueColumns(const QImage &image)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() - c.red() > 50 && c.blue() - c.green() > 50) {
                ++n;
                break;
            }
        }
    return n;
}
} // namespace

TEST(ExportDialog, PreviewAndSizeFollowTheSettings)
{
    DialogGraph g;
    ExportOptions o;
    o.size = ExportOptions::Size::Millimetres;
    ExportDialog dialog(*g.graph, g.model, o);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Graphik exportieren"));
    EXPECT_EQ(dialog.options(), o) << "the settings come back as given";
    // 160 mm at 300 dpi are 160 / 25.4 * 300 = 1889.8 pixels, rounded to 1890; 120 mm give 1417.3
    // and so 1417.
    EXPECT_EQ(dialog.sizeText(), QStringLiteral("Bildgröße: 160,0 × 120,0 mm (1890 × 1417 Pixel bei 300 dpi)"));
    QImage preview = dialog.previewImage();
    ASSERT_FALSE(preview.isNull());
    // The tolerance allows for the preview's sides being whole pixels.
    EXPECT_NEAR(double(preview.width()) / preview.height(), 160.0 / 120, 0.02);
    EXPECT_GT(blueColumns(preview), preview.width() * 9 / 10) << "sin across the whole preview";

    // True scale: 20 units at 0.5 cm are 100 mm wide, 15 units 75 mm high.
    dialog.findChild<QRadioButton *>()->setChecked(true);
    auto *cmX = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("EinheitX"));
    auto *cmY = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("EinheitY"));
    ASSERT_TRUE(cmX && cmY);
    for (QRadioButton *b : dialog.findChildren<QRadioButton *>())
        if (b->text().startsWith(QStringLiteral("&Maßstab")))
            b->setChecked(true);
    cmX->setValue(0.5);
    cmY->setValue(0.5);
    // Called directly after the boxes change, so that the text and image read next belong to the
    // new values.
    dialog.updatePreview();
    EXPECT_EQ(dialog.options().size, ExportOptions::Size::Scale);
    EXPECT_TRUE(dialog.sizeText().startsWith(QStringLiteral("Bildgröße: 100,0 × 75,0 mm"))) << dialog.sizeText().toStdString();

    // Too large: the message instead of the preview, and no saving.
    cmX->setValue(100);
    dialog.updatePreview();
    EXPECT_TRUE(dialog.sizeText().startsWith(QStringLiteral("Das Bild wäre"))) << dialog.sizeText().toStdString();
    EXPECT_TRUE(dialog.previewImage().isNull());
    QPushButton *save = nullptr;
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("S&peichern…"))
            save = b;
    // Stops here if no button has this exact caption, since the pointer would still be null on the
    // next line.
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
}

TEST(ExportDialog, SavingProposesTheEntrysNameAndAsksBeforeReplacing)
{
    DialogGraph g;
    QTemporaryDir dir;
    ExportOptions o;
    o.format = ExportOptions::Format::Svg;
    // Colon and slash become underscores while the space stays, so an entry's name cannot point
    // into another folder. An empty name falls back to Graphik.
    const QString proposal = dir.filePath(proposedFileName(QStringLiteral("Parabel: a/b"), o.format));
    EXPECT_TRUE(proposal.endsWith(QStringLiteral("/Parabel_ a_b.svg")));
    EXPECT_EQ(proposedFileName(QString(), ExportOptions::Format::Pdf), QStringLiteral("Graphik.pdf"));

    // A name typed without extension gets the format's.
    g.host.fileNames.push_back(dir.filePath(QStringLiteral("blatt")));
    ASSERT_TRUE(saveGraphic(*g.graph, g.model, g.host, o, proposal));
    ASSERT_EQ(g.host.saveDialogs.size(), 1u);
    EXPECT_EQ(g.host.saveDialogs[0].first, QStringLiteral("SVG-Graphik (*.svg)"));
    EXPECT_EQ(g.host.saveDialogs[0].second, proposal);
    QFile file(dir.filePath(QStringLiteral("blatt.svg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<svg"));
    file.close();
    EXPECT_TRUE(g.host.messages.empty());

    // The same file again: asked, and "Nein" keeps it.
    const qint64 before = file.size();
    // With a legend the picture would have another content, so a file replaced in spite of the
    // answer should show in its size.
    o.legend = true;
    g.host.fileNames.push_back(dir.filePath(QStringLiteral("blatt.svg")));
    g.host.answers.push_back(Host::Answer::No);
    EXPECT_FALSE(saveGraphic(*g.graph, g.model, g.host, o, proposal));
    ASSERT_EQ(g.host.messages.size(), 1u);
    EXPECT_TRUE(g.host.messages[0].text.startsWith(QStringLiteral("Die Datei "))) << g.host.messages[0].text.toStdString();
    EXPECT_EQ(QFileInfo(file).size(), before);

    // A folder that does not exist: the German message.
    g.host.fileNames.push_back(dir.filePath(QStringLiteral("fehlt/blatt.svg")));
    // The target does not exist, so there is no question about replacing it; the one message added
    // is the write error, which brings the total to 2.
    EXPECT_FALSE(saveGraphic(*g.graph, g.model, g.host, o, proposal));
    ASSERT_EQ(g.host.messages.size(), 2u);
    EXPECT_TRUE(g.host.messages[1].text.startsWith(QStringLiteral("Die Datei blatt.svg konnte nicht geschrieben werden")))
        << g.host.messages[1].text.toStdString();
}

// The platform must be chosen before QApplication is constructed, because it is loaded there;
// offscreen lets the tests run without a display. The German locale then holds for the process and
// gives the decimal commas and group points in the expected texts.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
