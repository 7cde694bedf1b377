/*
 * Handles the picture export's options from text to final measures. The parsers turn typed sizes
 * and scales into ExportOptions, the read and write functions carry them through the "Export"
 * section of the settings file, and layoutPicture computes the picture, its graph area and the
 * title and legend bands. Input that cannot be used leaves the earlier values standing, so a
 * partly filled settings file still gives complete options.
 */
#include "core/export/export_options.h"

#include "core/collection/collection_file.h"
#include "core/collection/ini_file.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace lorimund {

namespace {
const QString kSection = QStringLiteral("Export");

// Reads "2,5" and "2.5" alike. Zero, negative and non-finite values clear *ok, so callers must
// look at it before using the result. A text with both separators, such as "1.234,5", ends up with
// two points and fails.
double number(QString text, bool *ok)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = text.toDouble(ok);
    if (*ok && !(std::isfinite(v) && v > 0))
        *ok = false;
    return v;
}

// Written with a point whatever the user's locale, which number() reads back.
QString numberText(double v)
{
    return QString::number(v, 'g', 10);
}

// Indexed by the enum values, so the order must follow Format and Size. The names are also what
// the settings file holds, and the format names in lower case are the file extensions; renaming
// one makes stored choices unreadable.
const char *const kFormats[] = {"PNG", "SVG", "PDF"};
const char *const kSizes[] = {"Bildschirm", "mm", "Pixel", "Massstab"};
} // namespace

bool formatForFile(const QString &path, ExportOptions::Format &format)
{
    const QString lower = path.toLower();
    for (auto f : {ExportOptions::Format::Png, ExportOptions::Format::Svg, ExportOptions::Format::Pdf})
        if (lower.endsWith(QLatin1Char('.') + extensionOf(f))) {
            format = f;
            return true;
        }
    return false;
}

QString extensionOf(ExportOptions::Format format)
{
    return QString::fromLatin1(kFormats[int(format)]).toLower();
}

// "1/x" becomes "1_x.png". Leading dots go, so that the file is not a hidden one on Unix, and a
// name with nothing left becomes "Graphik". The cut to 120 characters comes before the extension
// is added, which therefore survives.
QString proposedFileName(const QString &entryName, ExportOptions::Format format)
{
    QString name;
    for (const QChar c : entryName.trimmed())
        name += QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32 ? QChar(u'_') : c;
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Graphik");
    return name.left(120) + QLatin1Char('.') + extensionOf(format);
}

// "160 x 100" and "160x100 mm" are millimetres, "1920x1080 px" pixels. options is changed only
// once the whole text has been accepted.
bool parseSize(const QString &text, ExportOptions &options)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]*)?)\\s*[xX×]\\s*([0-9]+(?:[.,][0-9]*)?)"
                                                      "\\s*(mm|px)?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    bool okW = false, okH = false;
    const double w = number(m.captured(1), &okW), h = number(m.captured(2), &okH);
    if (!okW || !okH)
        return false;
    if (m.captured(3) == QLatin1String("px")) {
        // Pixels must be whole numbers, and the upper bound keeps the casts to int in range.
        if (w != std::floor(w) || h != std::floor(h) || w > 1e6 || h > 1e6)
            return false;
        options.size = ExportOptions::Size::Pixels;
        options.widthPixels = int(w);
        options.heightPixels = int(h);
    } else {
        options.size = ExportOptions::Size::Millimetres;
        options.widthMm = w;
        options.heightMm = h;
    }
    return true;
}

// "2:1" means 2 cm per unit in x and 1 cm in y; "1,5 cm" alone serves both axes. An empty part, as
// in "2:", is refused.
bool parseScale(const QString &text, ExportOptions &options)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    // Tested before the loop, since cm has room for two values.
    if (parts.size() > 2)
        return false;
    double cm[2] = {0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        QString p = parts[i].trimmed();
        if (p.endsWith(QLatin1String("cm")))
            p.chop(2);
        bool ok = false;
        cm[i] = number(p.trimmed(), &ok);
        if (!ok)
            return false;
    }
    options.size = ExportOptions::Size::Scale;
    options.cmPerUnitX = cm[0];
    options.cmPerUnitY = parts.size() == 2 ? cm[1] : cm[0];
    return true;
}

// Values of the size kinds not in use are written too, so switching back to one finds its last
// numbers. Flags are -1 for on and 0 for off.
void writeExportOptions(IniFile &ini, const ExportOptions &o)
{
    ini.setValue(kSection, QStringLiteral("Format"), QString::fromLatin1(kFormats[int(o.format)]));
    ini.setValue(kSection, QStringLiteral("Groesse"), QString::fromLatin1(kSizes[int(o.size)]));
    ini.setValue(kSection, QStringLiteral("BreiteMm"), numberText(o.widthMm));
    ini.setValue(kSection, QStringLiteral("HoeheMm"), numberText(o.heightMm));
    ini.setValue(kSection, QStringLiteral("BreitePixel"), QString::number(o.widthPixels));
    ini.setValue(kSection, QStringLiteral("HoehePixel"), QString::number(o.heightPixels));
    ini.setValue(kSection, QStringLiteral("EinheitCmX"), numberText(o.cmPerUnitX));
    ini.setValue(kSection, QStringLiteral("EinheitCmY"), numberText(o.cmPerUnitY));
    ini.setValue(kSection, QStringLiteral("Dpi"), QString::number(o.dpi));
    ini.setValue(kSection, QStringLiteral("Titel"), QString::number(o.title ? -1 : 0));
    ini.setValue(kSection, QStringLiteral("Legende"), QString::number(o.legend ? -1 : 0));
    ini.setValue(kSection, QStringLiteral("Schwarzweiss"), QString::number(o.blackWhite ? -1 : 0));
}

// Starts from the defaults, and each key replaces its own only if present and valid, so one bad
// value does not spoil the others.
ExportOptions readExportOptions(const IniFile &ini)
{
    ExportOptions o;
    const auto text = [&ini](const char *key, bool &present) {
        return ini.value(kSection, QString::fromLatin1(key), &present);
    };
    // An unknown name leaves `into` at the default, so the casts back to the enums below get a
    // listed index.
    const auto choice = [&](const char *key, const char *const *names, int count, int &into) {
        bool present = false;
        const QString v = text(key, present);
        for (int i = 0; present && i < count; ++i)
            if (v.compare(QString::fromLatin1(names[i]), Qt::CaseInsensitive) == 0)
                into = i;
    };
    const auto positive = [&](const char *key, double &into) {
        bool present = false, ok = false;
        const double v = number(text(key, present), &ok);
        if (present && ok)
            into = v;
    };
    const auto whole = [&](const char *key, int &into, int max) {
        bool present = false, ok = false;
        const int v = text(key, present).toInt(&ok);
        if (present && ok && v > 0 && v <= max)
            into = v;
    };
    // Any text but "0" switches on, so both -1 and 1 do; an empty value keeps the default.
    const auto flag = [&](const char *key, bool &into) {
        bool present = false;
        const QString v = text(key, present);
        if (present && !v.isEmpty())
            into = v != QLatin1String("0");
    };
    int format = int(o.format), size = int(o.size);
    choice("Format", kFormats, 3, format);
    choice("Groesse", kSizes, 4, size);
    o.format = ExportOptions::Format(format);
    o.size = ExportOptions::Size(size);
    positive("BreiteMm", o.widthMm);
    positive("HoeheMm", o.heightMm);
    whole("BreitePixel", o.widthPixels, 1000000);
    whole("HoehePixel", o.heightPixels, 1000000);
    positive("EinheitCmX", o.cmPerUnitX);
    positive("EinheitCmY", o.cmPerUnitY);
    whole("Dpi", o.dpi, 4800);
    flag("Titel", o.title);
    flag("Legende", o.legend);
    flag("Schwarzweiss", o.blackWhite);
    return o;
}

ExportOptions loadExportOptions(const QString &iniPath)
{
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return ExportOptions{};
    return readExportOptions(IniFile(decodeFileText(file.readAll())));
}

// Reads the present text first and changes only the export keys in it, so the other settings in
// the same file are carried over. Returns what writeFileAtomically reports.
QString saveExportOptions(const QString &iniPath, const ExportOptions &options)
{
    QByteArray before;
    QFile file(iniPath);
    if (file.open(QIODevice::ReadOnly))
        before = file.readAll();
    file.close();
    IniFile ini(decodeFileText(before));
    writeExportOptions(ini, options);
    return writeFileAtomically(iniPath, encodeFileText(ini.text()));
}

// width / kPixelsPerInch is the width in inches, so times dpi it gives the raster pixels; very
// small pictures still get one.
int PictureLayout::imageWidth(int dpi) const
{
    return std::max(1, int(std::lround(width * dpi / kPixelsPerInch)));
}

int PictureLayout::imageHeight(int dpi) const
{
    return std::max(1, int(std::lround(height * dpi / kPixelsPerInch)));
}

// Screen and Scale fix the graph's size, and the title and legend bands make the picture taller.
// Millimetres and Pixels fix the whole picture, and the bands are taken from the graph's height.
// layout is written only on success.
QString layoutPicture(const ExportOptions &o, double screenWidth, double screenHeight, double xRange, double yRange,
                      int legendLines, PictureLayout &layout)
{
    PictureLayout l;
    l.titleHeight = o.title ? kTitleHeight : 0;
    // Without legend lines there is no band, not even its padding.
    l.legendHeight = o.legend && legendLines > 0 ? legendLines * kLegendLineHeight + 2 * kLegendPadding : 0;
    const double perMm = PictureLayout::kPixelsPerInch / 25.4;
    const int dpi = o.dpi > 0 ? o.dpi : 300;
    const double bands = l.titleHeight + l.legendHeight;
    switch (o.size) {
    case ExportOptions::Size::Screen:
        l.graphWidth = screenWidth;
        l.graphHeight = screenHeight;
        l.width = l.graphWidth;
        l.height = l.graphHeight + bands;
        break;
    case ExportOptions::Size::Millimetres:
    case ExportOptions::Size::Pixels:
        if (o.size == ExportOptions::Size::Millimetres) {
            l.width = o.widthMm * perMm;
            l.height = o.heightMm * perMm;
        } else {
            // The inverse of imageWidth: 1920 pixels at 300 dpi are laid out as 6.4 inches, which
            // imageWidth(300) turns back into 1920.
            l.width = o.widthPixels * PictureLayout::kPixelsPerInch / dpi;
            l.height = o.heightPixels * PictureLayout::kPixelsPerInch / dpi;
        }
        l.graphWidth = l.width;
        l.graphHeight = l.height - bands;
        break;
    case ExportOptions::Size::Scale:
        // One unit is cmPerUnit centimetres: the graph has the view's ranges times that.
        l.graphWidth = xRange * o.cmPerUnitX * 10 * perMm;
        l.graphHeight = yRange * o.cmPerUnitY * 10 * perMm;
        l.width = l.graphWidth;
        l.height = l.graphHeight + bands;
        break;
    }
    const QLocale locale;
    // Comes before the raster check, because rounding a non-finite or huge size to int there would
    // have no meaningful result.
    if (!(std::isfinite(l.width) && std::isfinite(l.height)) || l.widthMm() > kMaxPictureMm ||
        l.heightMm() > kMaxPictureMm)
        return QStringLiteral("Das Bild wäre %1 x %2 mm groß; erlaubt sind höchstens %3 mm je Seite. "
                              "Bitte eine kleinere Größe oder einen kleineren Maßstab wählen.")
            .arg(locale.toString(l.widthMm(), 'f', 0), locale.toString(l.heightMm(), 'f', 0),
                 locale.toString(kMaxPictureMm, 'f', 0));
    // Also catches a fixed height that the bands use up, where graphHeight is negative.
    if (!(l.graphWidth >= 20 && l.graphHeight >= 20))
        return QStringLiteral("Das Bild ist zu klein für die Graphik (mindestens 20 x 20 Pixel für die Graphik).");
    // Multiplied as double, since the product of two int sides could overflow. SVG and PDF have no
    // such pixel limit.
    if (o.format == ExportOptions::Format::Png && double(l.imageWidth(dpi)) * l.imageHeight(dpi) > kMaxRasterPixels)
        return QStringLiteral("Das PNG-Bild hätte %1 x %2 Pixel; bitte eine kleinere Auflösung oder Größe wählen.")
            .arg(l.imageWidth(dpi))
            .arg(l.imageHeight(dpi));
    layout = l;
    return QString();
}

} // namespace lorimund
