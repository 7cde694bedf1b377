/*
 * Lets the user choose how the current graph is exported, shows a preview of the result and writes
 * the picture to a file. The widgets hold the settings: setOptions() fills them and options()
 * reads them back, while hidden_ carries what the widgets can't show at the moment. Edits run
 * through changed(), which stores the size and restarts a short timer, and updatePreview() then
 * lays the picture out, judges whether it can be saved and draws it small. exportGraphic() puts
 * the stored settings before and after the dialog, and saveGraphic() does the part from the file
 * name to the written file.
 */
#include "gui/export/export_dialog.h"

#include "core/base/host.h"
#include "core/export/picture.h"
#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "render/picture_export.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>

namespace lorimund {

namespace {
// The box in pixels that the preview picture is fitted into; the label is made 8 pixels larger
// each way, so the picture doesn't touch the frame.
constexpr int kPreviewWidth = 420;
constexpr int kPreviewHeight = 320;

// With keyboard tracking off, valueChanged waits until the entry is finished: typing 120 doesn't
// report 1 and 12 on the way, which would store and preview sizes nobody wanted.
QDoubleSpinBox *number(double min, double max, int decimals, const QString &suffix, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(min, max);
    box->setDecimals(decimals);
    box->setSuffix(suffix);
    box->setKeyboardTracking(false);
    return box;
}
} // namespace

// Builds the widgets first, fills them from the options and connects them last, so that filling
// can't trigger changed() on half-set fields.
ExportDialog::ExportDialog(graphform &graph, PlotModel &model, const ExportOptions &options, QWidget *parent)
    : QDialog(parent), graph_(graph), model_(model)
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(title());
    auto *form = new QFormLayout;
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("Format"));
    // The order must match ExportOptions::Format, because the index is cast to it and back, and
    // saveGraphic() picks its file filter by the same number.
    format_->addItems({QStringLiteral("PNG (Rasterbild)"), QStringLiteral("SVG (Vektorgraphik)"),
                       QStringLiteral("PDF (Vektorgraphik)")});
    formatLabel_ = new QLabel(QStringLiteral("&Format:"), this);
    formatLabel_->setBuddy(format_);
    form->addRow(formatLabel_, format_);

    auto *sizeBox = new QGroupBox(QStringLiteral("Größe"), this);
    auto *grid = new QGridLayout(sizeBox);
    screen_ = new QRadioButton(QStringLiteral("wie am &Bildschirm"), sizeBox);
    given_ = new QRadioButton(QStringLiteral("B&reite × Höhe:"), sizeBox);
    scale_ = new QRadioButton(QStringLiteral("&Maßstab: 1 Einheit ="), sizeBox);
    auto *group = new QButtonGroup(this);
    for (QRadioButton *b : {screen_, given_, scale_})
        group->addButton(b);
    // One pair of fields serves both units, so the range has to suit millimetres and pixels alike;
    // the decimals are switched with the unit.
    width_ = number(1, 1000000, 1, QString(), sizeBox);
    height_ = number(1, 1000000, 1, QString(), sizeBox);
    width_->setObjectName(QStringLiteral("Breite"));
    height_->setObjectName(QStringLiteral("Hoehe"));
    unit_ = new QComboBox(sizeBox);
    // Index 1 means pixels in options(), changed() and unitChanged(); a new unit must not shift
    // it.
    unit_->addItems({QStringLiteral("mm"), QStringLiteral("Pixel")});
    cmX_ = number(0.01, 100, 2, QStringLiteral(" cm (x-Achse)"), sizeBox);
    cmY_ = number(0.01, 100, 2, QStringLiteral(" cm (y-Achse)"), sizeBox);
    cmX_->setObjectName(QStringLiteral("EinheitX"));
    cmY_->setObjectName(QStringLiteral("EinheitY"));
    grid->addWidget(screen_, 0, 0, 1, 4);
    grid->addWidget(given_, 1, 0);
    grid->addWidget(width_, 1, 1);
    grid->addWidget(height_, 1, 2);
    grid->addWidget(unit_, 1, 3);
    grid->addWidget(scale_, 2, 0);
    grid->addWidget(cmX_, 2, 1);
    grid->addWidget(cmY_, 2, 2, 1, 2);
    form->addRow(sizeBox);

    dpi_ = new QSpinBox(this);
    dpi_->setObjectName(QStringLiteral("Dpi"));
    dpi_->setRange(30, 2400);
    dpi_->setSuffix(QStringLiteral(" dpi"));
    dpi_->setKeyboardTracking(false);
    dpiLabel_ = new QLabel(QStringLiteral("&Auflösung (PNG):"), this);
    dpiLabel_->setBuddy(dpi_);
    form->addRow(dpiLabel_, dpi_);
    title_ = new QCheckBox(QStringLiteral("&Titelzeile:"), this);
    titleText_ = new QLineEdit(this);
    titleText_->setObjectName(QStringLiteral("Titel"));
    form->addRow(title_, titleText_);
    legend_ = new QCheckBox(QStringLiteral("&Legende (Name und Term jedes sichtbaren Graphen)"), this);
    blackWhite_ = new QCheckBox(QStringLiteral("&Schwarzweiß (für Kopien: Linienarten statt Farben)"), this);
    legend_->setObjectName(QStringLiteral("Legende"));
    blackWhite_->setObjectName(QStringLiteral("Schwarzweiss"));
    form->addRow(legend_);
    form->addRow(blackWhite_);

    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("Vorschau"));
    preview_->setFixedSize(kPreviewWidth + 8, kPreviewHeight + 8);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setStyleSheet(QStringLiteral("background: #808080;"));
    size_ = new QLabel(this);
    size_->setObjectName(QStringLiteral("Bildgroesse"));
    size_->setWordWrap(true);
    auto *previewColumn = new QVBoxLayout;
    previewColumn->addWidget(new QLabel(QStringLiteral("Vorschau:"), this));
    previewColumn->addWidget(preview_);
    previewColumn->addWidget(size_);
    previewColumn->addStretch();

    auto *buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(QStringLiteral("S&peichern…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addLayout(previewColumn);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addWidget(buttons);

    // Each change restarts the 150 ms, so a quick series of edits costs one drawing, made after
    // the last of them.
    previewTimer_.setSingleShot(true);
    previewTimer_.setInterval(150);
    connect(&previewTimer_, &QTimer::timeout, this, &ExportDialog::updatePreview);
    setOptions(options);
    connect(format_, &QComboBox::currentIndexChanged, this, &ExportDialog::changed);
    connect(unit_, &QComboBox::currentIndexChanged, this, &ExportDialog::unitChanged);
    for (QRadioButton *b : {screen_, given_, scale_})
        connect(b, &QRadioButton::toggled, this, &ExportDialog::changed);
    for (QDoubleSpinBox *b : {width_, height_, cmX_, cmY_})
        connect(b, &QDoubleSpinBox::valueChanged, this, &ExportDialog::changed);
    connect(dpi_, &QSpinBox::valueChanged, this, &ExportDialog::changed);
    for (QCheckBox *b : {title_, legend_, blackWhite_})
        connect(b, &QCheckBox::toggled, this, &ExportDialog::changed);
    connect(titleText_, &QLineEdit::textChanged, this, &ExportDialog::changed);
    // Sets the enabled states that setOptions() leaves alone; the preview is then drawn at once
    // instead of after the timer, so the window opens with a picture.
    changed();
    updatePreview();
}

// The format field is hidden but keeps its index, so options() still returns the export's format.
// The preview is drawn again because printing_ changes how updatePreview() treats the format.
void ExportDialog::setForPrinting(const QString &title)
{
    printing_ = true;
    setWindowTitle(title);
    for (QWidget *w : {static_cast<QWidget *>(format_), static_cast<QWidget *>(formatLabel_),
                       static_cast<QWidget *>(dpi_), static_cast<QWidget *>(dpiLabel_)})
        w->hide();
    save_->setText(QStringLiteral("&Weiter…"));
    updatePreview();
}

// Starts from hidden_ and overwrites what the widgets show, so the size in the other unit passes
// through unchanged, as does any setting without a widget.
ExportOptions ExportDialog::options() const
{
    ExportOptions o = hidden_;
    // A combo box without a selection has index -1, which the clamp turns into the first format.
    o.format = ExportOptions::Format(std::clamp(format_->currentIndex(), 0, 2));
    const bool pixels = unit_->currentIndex() == 1;
    // The unit counts only when neither the screen size nor the scale is chosen; the last two
    // branches are the "Breite × Höhe" button.
    o.size = screen_->isChecked()  ? ExportOptions::Size::Screen
             : scale_->isChecked() ? ExportOptions::Size::Scale
             : pixels              ? ExportOptions::Size::Pixels
                                   : ExportOptions::Size::Millimetres;
    // Depends on the unit shown, not on the chosen size: the fields keep their numbers even while
    // the screen size or the scale is selected.
    if (pixels) {
        o.widthPixels = int(std::lround(width_->value()));
        o.heightPixels = int(std::lround(height_->value()));
    } else {
        o.widthMm = width_->value();
        o.heightMm = height_->value();
    }
    o.cmPerUnitX = cmX_->value();
    o.cmPerUnitY = cmY_->value();
    o.dpi = dpi_->value();
    o.title = title_->isChecked();
    o.titleText = titleText_->text();
    o.legend = legend_->isChecked();
    o.blackWhite = blackWhite_->isChecked();
    return o;
}

// All signals are blocked, since a changed() in the middle would copy fields not yet set into
// hidden_. For the same reason enabled states and preview don't follow from here; the constructor
// sees to them afterwards.
void ExportDialog::setOptions(const ExportOptions &o)
{
    const QSignalBlocker blocks[] = {QSignalBlocker(format_), QSignalBlocker(unit_),   QSignalBlocker(width_),
                                     QSignalBlocker(height_), QSignalBlocker(cmX_),    QSignalBlocker(cmY_),
                                     QSignalBlocker(dpi_),    QSignalBlocker(title_),  QSignalBlocker(titleText_),
                                     QSignalBlocker(legend_), QSignalBlocker(blackWhite_), QSignalBlocker(screen_),
                                     QSignalBlocker(given_),  QSignalBlocker(scale_)};
    hidden_ = o;
    format_->setCurrentIndex(int(o.format));
    // Screen size and scale show the millimetre values; pixels appear only when the size was given
    // in pixels.
    const bool pixels = o.size == ExportOptions::Size::Pixels;
    unit_->setCurrentIndex(pixels ? 1 : 0);
    // The decimals come before the value, because setValue() rounds to the decimals in force: 29.7
    // mm set with 0 decimals would become 30.
    width_->setDecimals(pixels ? 0 : 1);
    height_->setDecimals(pixels ? 0 : 1);
    width_->setValue(pixels ? o.widthPixels : o.widthMm);
    height_->setValue(pixels ? o.heightPixels : o.heightMm);
    cmX_->setValue(o.cmPerUnitX);
    cmY_->setValue(o.cmPerUnitY);
    dpi_->setValue(o.dpi);
    title_->setChecked(o.title);
    titleText_->setText(o.titleText);
    legend_->setChecked(o.legend);
    blackWhite_->setChecked(o.blackWhite);
    (o.size == ExportOptions::Size::Screen  ? screen_
     : o.size == ExportOptions::Size::Scale ? scale_
                                            : given_)
        ->setChecked(true);
}

// When this runs the combo box already shows the new unit, but the fields still hold numbers of
// the old one. They must be replaced from hidden_ before changed() reads them, or 160 mm would be
// stored as 160 pixels.
void ExportDialog::unitChanged()
{
    // Each unit keeps its own values.
    const bool pixels = unit_->currentIndex() == 1;
    {
        // Without the blockers the new width would call changed() while the height is still in the
        // old unit. Going from 160 × 100 mm to 800 × 600 pixels, the 100 would overwrite the
        // stored 600.
        const QSignalBlocker w(width_), h(height_);
        width_->setDecimals(pixels ? 0 : 1);
        height_->setDecimals(pixels ? 0 : 1);
        width_->setValue(pixels ? hidden_.widthPixels : hidden_.widthMm);
        height_->setValue(pixels ? hidden_.heightPixels : hidden_.heightMm);
    }
    changed();
}

// Keeps hidden_ up to date with the fields on display, which is what lets unitChanged() bring a
// unit's last numbers back.
void ExportDialog::changed()
{
    const ExportOptions o = options();
    // Keep both units' values.
    if (unit_->currentIndex() == 1) {
        hidden_.widthPixels = o.widthPixels;
        hidden_.heightPixels = o.heightPixels;
    } else {
        hidden_.widthMm = o.widthMm;
        hidden_.heightMm = o.heightMm;
    }
    // A size in pixels keeps the resolution editable for SVG and PDF too; with the other sizes it
    // can be edited for PNG alone.
    dpi_->setEnabled(o.format == ExportOptions::Format::Png || o.size == ExportOptions::Size::Pixels);
    titleText_->setEnabled(o.title);
    // Starting a running timer begins its interval anew.
    previewTimer_.start();
}

// Also called directly, so a pending timer is stopped first; otherwise the same picture would be
// drawn a second time shortly after.
void ExportDialog::updatePreview()
{
    previewTimer_.stop();
    ExportOptions o = options();
    // printPicture() lays out as PDF as well, so the preview agrees with the page, and the size
    // line leaves out the pixel count.
    if (printing_)
        o.format = ExportOptions::Format::Pdf;
    PictureLayout layout;
    // An empty string means the layout succeeded. Otherwise the text takes the place of the size
    // line, the old picture is removed and saving stays disabled until a later change solves the
    // problem.
    const QString problem = pictureLayout(graph_, model_, o, layout);
    save_->setEnabled(problem.isEmpty());
    if (!problem.isEmpty()) {
        preview_->setPixmap(QPixmap());
        size_->setText(problem);
        return;
    }
    const QLocale locale;
    QString text = QStringLiteral("Bildgröße: %1 × %2 mm")
                       .arg(locale.toString(layout.widthMm(), 'f', 1), locale.toString(layout.heightMm(), 'f', 1));
    if (o.format == ExportOptions::Format::Png)
        text += QStringLiteral(" (%1 × %2 Pixel bei %3 dpi)")
                    .arg(layout.imageWidth(o.dpi))
                    .arg(layout.imageHeight(o.dpi))
                    .arg(o.dpi);
    size_->setText(text);
    // The same drawing at the resolution that fits the preview's box.
    ExportOptions small = o;
    // The smaller ratio decides, so both sides fit: a layout of 840 × 480 gives 0.5 and 0.67,
    // hence 0.5 and a drawing of 420 × 240. A small layout has a ratio above 1 and is enlarged.
    const double fit = std::min(kPreviewWidth / layout.width, kPreviewHeight / layout.height);
    small.format = ExportOptions::Format::Png;
    // Only the resolution changes, the layout is the one computed above, so the proportions are
    // those of the export. Rounding down keeps the picture within the box, and at least 1 dpi
    // remains for a huge layout.
    small.dpi = std::max(1, int(std::floor(PictureLayout::kPixelsPerInch * fit)));
    QImage image;
    image.loadFromData(picturePng(graph_, model_, small, layout), "PNG");
    preview_->setPixmap(QPixmap::fromImage(image));
}

// A null image when the last updatePreview() found a problem or could not load the drawing.
QImage ExportDialog::previewImage() const
{
    return preview_->pixmap().toImage();
}

QString ExportDialog::sizeText() const
{
    return size_->text();
}

// The result of saveGraphic() isn't needed here, since it reports a failure to the user itself.
void exportGraphic(graphform &graph, PlotModel &model, Host &host, const QString &iniPath, const QString &entryName,
                   QWidget *parent)
{
    ExportDialog dialog(graph, model, loadExportOptions(iniPath), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ExportOptions options = dialog.options();
    // Saved before the file name is asked for, so the settings are kept even if the user then
    // cancels the file dialog. Cancelling the first dialog leaves the old ones.
    saveExportOptions(iniPath, options);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The system may name no pictures folder, or one that doesn't exist; the home folder then
    // serves as the proposal.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    saveGraphic(graph, model, host, options, QDir(folder).filePath(proposedFileName(entryName, options.format)));
}

bool saveGraphic(graphform &graph, PlotModel &model, Host &host, const ExportOptions &options,
                 const QString &proposal)
{
    // Indexed by the format's number, so the order is that of ExportOptions::Format.
    static const char *const filters[] = {"PNG-Bild (*.png)", "SVG-Graphik (*.svg)", "PDF-Dokument (*.pdf)"};
    const QString title = ExportDialog::title();
    const std::optional<QString> chosen =
        host.saveFileName(title, QString::fromLatin1(filters[int(options.format)]), proposal);
    if (!chosen)
        return false;
    QString path = *chosen;
    ExportOptions::Format named{};
    // The chosen format wins over the typed name: with PNG selected, "kurve.svg" gets a further
    // extension instead of holding PNG data under an SVG name. A name without a known extension is
    // completed in the same way.
    if (!formatForFile(path, named) || named != options.format)
        path += QLatin1Char('.') + extensionOf(options.format);
    // Asked about the final path, since the extension may just have been added and the file dialog
    // has then seen a different name. Any answer but Yes leaves the existing file alone.
    if (QFileInfo::exists(path) &&
        host.messageBox(QStringLiteral("Die Datei %1 gibt es schon. Soll sie ersetzt werden?")
                            .arg(QDir::toNativeSeparators(path)),
                        title, Host::Icon::Question, Host::Buttons::YesNo) != Host::Answer::Yes)
        return false;
    const QString error = exportPicture(graph, model, options, path);
    if (!error.isEmpty()) {
        host.messageBox(error, title, Host::Icon::Exclamation, Host::Buttons::Ok);
        return false;
    }
    return true;
}

} // namespace lorimund
