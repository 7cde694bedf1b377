#pragma once

#include <QString>

namespace lorimund {

class IniFile;

// What "Graphik exportieren…", printing and the command line ask for: the format, the
// size of the picture, its resolution and what it shows beside the graph.
struct ExportOptions {
    enum class Format { Png, Svg, Pdf };
    enum class Size {
        Screen,      // "wie am Bildschirm": the graph window's size at 96 pixels per inch
        Millimetres, // the whole picture width x height mm
        Pixels,      // the whole picture width x height pixels at the resolution
        Scale,       // true scale: one unit is cmPerUnitX (Y) cm on paper
    };
    Format format = Format::Png;
    Size size = Size::Screen;
    double widthMm = 160, heightMm = 120;
    int widthPixels = 1600, heightPixels = 1200;
    double cmPerUnitX = 1, cmPerUnitY = 1;
    int dpi = 300;
    bool title = false;
    QString titleText;
    bool legend = false;
    bool blackWhite = false;

    bool operator==(const ExportOptions &) const = default;
};

// The format a file name's extension asks for; false for any other extension.
bool formatForFile(const QString &path, ExportOptions::Format &format);
QString extensionOf(ExportOptions::Format format);

// The file name the save dialog proposes: the collection entry's name without the
// characters a file name cannot hold, "Graphik" without one, and the format's extension.
QString proposedFileName(const QString &entryName, ExportOptions::Format format);

// "160x120mm", "1600x1200px" (also "160x120" as millimetres, a comma as decimal point);
// false for anything else or sizes that are not positive.
bool parseSize(const QString &text, ExportOptions &options);
// "1cm", "0,5cm", "2" (centimetres per unit on both axes) or "1cm:2cm" (x and y).
bool parseScale(const QString &text, ExportOptions &options);

// The dialog's settings in the settings file, section "Export".
void writeExportOptions(IniFile &ini, const ExportOptions &options);
ExportOptions readExportOptions(const IniFile &ini);
// The same on the file itself; the other sections and keys stay as they are. Saving
// returns the error text, empty on success.
ExportOptions loadExportOptions(const QString &iniPath);
QString saveExportOptions(const QString &iniPath, const ExportOptions &options);

// Where the parts of the picture lie, in pixels of 1/96 inch (15 twips): the title line
// on top, the graph below it, the legend under the graph.
struct PictureLayout {
    double width = 0; // the whole picture
    double height = 0;
    int titleHeight = 0;
    double graphWidth = 0;
    double graphHeight = 0;
    int legendHeight = 0;

    static constexpr double kPixelsPerInch = 96;
    static constexpr double kTwipsPerPixel = 15;
    double graphTop() const { return titleHeight; }
    double legendTop() const { return titleHeight + graphHeight; }
    double widthMm() const { return width * 25.4 / kPixelsPerInch; }
    double heightMm() const { return height * 25.4 / kPixelsPerInch; }
    // The picture's size in pixels of a raster at dpi.
    int imageWidth(int dpi) const;
    int imageHeight(int dpi) const;
};

// Title line and legend: their heights in pixels of 1/96 inch.
inline constexpr int kTitleHeight = 30;
inline constexpr int kLegendLineHeight = 20;
inline constexpr int kLegendPadding = 8;
// Bounds of a picture: each side at most this long, a raster at most this many pixels.
inline constexpr double kMaxPictureMm = 2000;
inline constexpr double kMaxRasterPixels = 200e6;

// The layout for the options, a graph window of screenWidth x screenHeight pixels and
// the view's ranges; legendLines rows in the legend. Returns a German message for a
// picture that cannot be made (too small, too large), empty when it can.
QString layoutPicture(const ExportOptions &options, double screenWidth, double screenHeight, double xRange,
                      double yRange, int legendLines, PictureLayout &layout);

} // namespace lorimund
