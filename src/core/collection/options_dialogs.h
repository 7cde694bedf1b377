#pragma once

#include "core/base/window_state.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

namespace lorimund {

class Evaluator;
class Host;
class MenuTree;
class PlotModel;

// What the settings dialogs need from the other windows.
struct OptionsPeers {
    virtual ~OptionsPeers() = default;
    // The graph window's fonts, mapping and drawing.
    virtual void fosize() = 0;
    virtual void rescale() = 0;
    virtual void redraw() = 0;
    virtual void makepens(int flags) = 0;
    // A colour slot changes (the settings' setcol).
    virtual void setcol(int slot, std::uint32_t colour) = 0;
    // The collection window copies the plot into the selected entry (takeandsave(1)).
    virtual void takeandsave() = 0;
    // Writes the settings file.
    virtual void saveini() = 0;
    // The default reset of all settings, keeping the node counts (setDefaults(1)).
    virtual void setDefaults() = 0;
    // The main window's menu state changed.
    virtual void menuChanged() = 0;
};

// The result of the general dialog's checks: empty text = all passed.
struct OptionsCheck {
    QString title;
    QString message;
    bool passed() const { return message.isEmpty(); }
};

// "Allgemeine Einstellungen": grid, labels, fonts, axis names, numeric limit, family
// drawing and extra grid lines. Shown modelessly; a change takes effect on "Übernehmen".
class optionsgraph : public QObject {
    Q_OBJECT
public:
    optionsgraph(PlotModel &model, Evaluator &evaluator, Host &host, MenuTree &menu, OptionsPeers &peers);

    static QString caption() { return QStringLiteral("Allgemeine Einstellungen"); }

    // Fills the boxes from the settings (all but the numeric limit Text16).
    void setdef();
    // Restores the function colours and shows the numeric limit.
    void setgroptions();

    // The checks of "Übernehmen" on the boxes as they stand; the first that fails wins.
    OptionsCheck check() const;
    // "&Übernehmen": checks, then applies, redraws and writes the settings file.
    // Returns false when a check failed (its message was shown, nothing changed).
    bool Command1_Click();
    // "&Schließen".
    void Command2_Click();
    // "&Voreinstellungen": every setting back to its default, saved.
    void Command3_Click();
    // "Anzahl der x-Werte konstant lassen" is read by the graph window as it stands.
    void Check1_Click(bool on);

    void show();

    // Text[1] .. Text[19]: Startwert x, Schrittweite x, Startwert y, Schrittweite y,
    // minimale/maximale Anzahl x, minimale/maximale Anzahl y, Stellen x, Stellen y,
    // Schriftgröße der Zahlen, von "x"/"y", Hilfslinien-Helligkeit, Beschriftung x-Achse,
    // y-Achse, numerische Grenze, Schrittanzahl, Schrittweite (Scharfunktionen),
    // Anzahl zusätzlicher Hilfslinien. Text[0] is unused.
    std::array<QString, 20> Text;
    bool Check1 = true;  // "Anzahl der x-Werte konstant lassen"
    bool Check2 = false; // "dickere Linien"
    bool Check3 = false; // "anzeigen" (extra grid lines)
    WindowState window;

signals:
    void changed();

private:
    double value(int box) const;

    PlotModel &model_;
    Evaluator &ev_;
    Host &host_;
    MenuTree &menu_;
    OptionsPeers &peers_;
};

// "Zoom-Einstellungen": the two zoom factors.
class optionszoom : public QObject {
    Q_OBJECT
public:
    optionszoom(PlotModel &model, Evaluator &evaluator, Host &host, OptionsPeers &peers);

    static QString caption() { return QStringLiteral("Zoom-Einstellungen"); }

    // Shows the zoom factors.
    void setval();
    // "&Übernehmen": each factor of at least 1 is taken, the other refused with its
    // message; the settings file is written in every case.
    void Command1_Click();
    void Command2_Click();
    void show();

    QString Text1; // "Zoom-Faktor in x-Richtung:"
    QString Text2; // "Zoom-Faktor in y-Richtung:"
    WindowState window;

signals:
    void changed();

private:
    PlotModel &model_;
    Evaluator &ev_;
    Host &host_;
    OptionsPeers &peers_;
};

} // namespace lorimund
