#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include <cstdint>
#include <limits>
#include <optional>

namespace lorimund {

class MenuTree;
class PlotModel;

// What the settings need from the windows: font sizes and places that the attribute
// string keeps, and the refreshes after it was applied. App implements it.
struct SettingsPeers {
    // Inner size of the graph window and the left edges of it and of the term editor, in
    // twips. A member that is not a number is not given: the window keeps that value.
    struct Placement {
        static constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();
        double graphInnerHeight = kNotGiven;
        double graphInnerWidth = kNotGiven;
        double graphLeft = kNotGiven;
        double termLeft = kNotGiven;

        // This place with the members that `over` gives taken from it.
        Placement with(const Placement &over) const;
    };

    virtual ~SettingsPeers() = default;
    // Font size of the term editor's rows; resizeTermRows lays them out anew, keeping their texts.
    virtual double termFontSize() const = 0;
    virtual void resizeTermRows(double size) = 0;
    // Font size of the detailed-description text.
    virtual double descriptionFontSize() const = 0;
    virtual void setDescriptionFontSize(double size) = 0;
    // None while the graph window has not been laid out and no stored place waits for it:
    // its size is not known then, and nothing is written for it.
    virtual std::optional<Placement> placement() const = 0;
    // Gives the graph window the inner size (its frame added back) and both windows their left edges.
    virtual void place(const Placement &p) = 0;
    // Passes the model's angle mode to the evaluator.
    virtual void applyAngleMode() = 0;
    // The points window shows pointRadius; the settings dialog is refilled (setdef).
    virtual void settingsApplied() = 0;
    // Rebuilds pens (1) and shared pens and fonts (2).
    virtual void makepens(int flags) = 0;
    // A colour slot changed: the term editor's colour fields (slot < 13) or the lines
    // window's colour box follow.
    virtual void colourChanged(int slot) = 0;
    // Writing the settings file failed: the user is told why.
    virtual void showWriteFailure(const QString &message) = 0;
};

// The graph window's least inner size in twips (120 pixels): a stored size below it
// comes from a window that was never laid out and is not taken.
inline constexpr double kLeastGraphInnerSize = 1800;

// The settings file "Lorimund.ini" (section "Lorimund", keys "Attribs", "Coltab",
// "LDicke", "LArt", and for check items of "Einstellungen", -1 on and 0 off,
// "GlatteKurven" ("Glatte Kurven"), "Trapezregel" ("Genauere Integralfunktionen
// (Trapezregel)"), "xAchseVielfacheVonPi", "MausradZumMauszeiger" and
// "ScharkurvenAbgestuft") and the attribute string of 39 display settings.
class Settings {
public:
    Settings(PlotModel &model, MenuTree &menu, MenuTree &popupMenu, SettingsPeers &peers, QString iniPath);

    static QString section() { return QStringLiteral("Lorimund"); }

    // The parameter windows on screen ("Schieberegler": slot=name;...), written with
    // every save when set; the text read from the file, and whether it had the key.
    std::function<QString()> sliderState;
    QString sliderStateRead;
    bool sliderStatePresent = false;
    const QString &iniPath() const { return iniPath_; }

    // The attribute string of the current settings.
    QString getattribs() const;
    // The check marks of the switches the attribute string carries are kept in the stored
    // part of the plot model, which the menus show from then on; done on construction,
    // again after the menus have been built anew.
    void keepCheckMarksInDocument();
    // Applies an attribute string: mode 1 from the settings file, 0 from an entry.
    // Fields that are missing or unreadable leave their setting as it is.
    bool setattribs(const QString &text, int mode);

    // Writes the keys, keeping everything else in the file. Returns the error
    // text, empty on success. A failure is shown to the user: when the user asked for
    // the write, every time; otherwise once, until a write succeeds again.
    QString saveini(bool askedFor = false);
    // Reads the file and applies it; a missing file or key changes nothing.
    void readini();
    // Applies the four values as readini does (the text form of the file).
    void applyIni(const QString &fileText);

    void setcol(int slot, std::uint32_t colour);

    // Kept between runs under keys of their own, which older versions keep as unknown
    // keys: the user's collection file and whether it has unsaved changes
    // ("Sammlungsdatei", "SammlungGeaendert" -1 or 0), the folder of the last file dialog
    // ("Ordner") and the files opened or saved last, newest first ("Zuletzt1" ..).
    struct StoredCollection {
        QString path;
        bool changed = false;
    };
    // The collection file and its flag as the settings file holds them.
    StoredCollection storedCollection() const;
    static constexpr int kRecentCount = 8;
    QString lastFolder;
    QStringList recentFiles;
    // A file was opened or saved: its folder is the next dialogs' start, and it heads
    // the recent files.
    void noteFile(const QString &path);

    // "13 values, each followed by ':'" lists of the settings file.
    QString colourList() const;
    QString widthList() const;
    QString styleList() const;

private:
    PlotModel &model_;
    MenuTree &menu_;
    MenuTree &popup_;
    SettingsPeers &peers_;
    QString iniPath_;
    bool writeFailed_ = false; // the last write failed and was reported
};

} // namespace lorimund
