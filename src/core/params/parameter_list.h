#pragma once

#include "core/base/window_state.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace lorimund {

class PlotModel;
class para;

// What the parameter list needs from the other windows.
struct ParameterPeers {
    virtual ~ParameterPeers() = default;
    virtual para &paraWindow(int slot) = 0;
    virtual void redraw() = 0;
    // usesFamilyParam of every row, after the family parameter changed.
    virtual void markFamilyRows() = 0;
    // Arranges the parameter windows when "Parameterfenster anordnen" is checked.
    virtual void arrangeIfChecked() = 0;
    // The main window's coupling switch (mgk) and menus.
    virtual void mgk(bool couplingOn, bool moveOn, bool zoomOn) = 0;
    virtual void paramenu() = 0;
    virtual void pop2show() = 0;
    // The menu of the functions that may be drawn as families.
    virtual void fktmenu() = 0;
    // A typed formula's value; nullopt when it has none or it is not finite.
    virtual std::optional<double> numberOf(const QString &text) = 0;
    // The family's count or step changed: the settings file follows.
    virtual void saveSettings() = 0;
};

// The window "Parameter": the parameters of the plot with their mouse coupling, the
// choice of the family parameter and the coupling switch.
class Parameter : public QObject {
    Q_OBJECT
public:
    struct ListBox {
        QStringList items;
        std::vector<int> itemData;
        int ListIndex = -1; // selected line, -1 none
        double Left = 0, Top = 0, Width = 0, Height = 0;
    };
    struct ComboBox {
        QStringList items;
        std::vector<int> itemData;
        int ListIndex = -1;
    };

    // Lengths in twips.
    static constexpr double kMinHeight = 1100;
    static constexpr double kListTop = 600;

    Parameter(PlotModel &model, ParameterPeers &peers);

    // The coupling texts, index mk + 1.
    static const std::array<QString, 4> &couplingTexts();

    // Rebuilds both lists and the family choice from the slots in use, sizes the window
    // and shows it.
    void refpar();
    // Caption of Command1 from how many listed windows are visible.
    void schalt();
    // The slot of the selected line (also stored as selectedParam); -1 when none.
    int getclick();
    // Mouse wheel over List1: moves the selected parameter's slider like the wheel over
    // its own window.
    bool Msg_Before(int delta, bool ctrl);

    void List1_Click(int index);
    void List2_Click(int index);
    void List1_DblClick();
    void List2_DblClick();
    // Right mouse button in either list: the parameter popup.
    void List_RightButton(int index);
    // Choosing the family parameter; one that exactly one row uses admits that row as
    // a family function at once.
    void Combo1_Click(int index);
    // The family beside "Scharparameter:": field 0 "von" (the parameter's value, the
    // first member), 1 "Anzahl" and 2 "Schritt" (the settings of "Allgemeine
    // Einstellungen", within its limits), typed as formulas. A text that is not taken
    // is shown again as it was, with the reason in familyMessage.
    void setFamilyField(int field, const QString &text);
    // The range von .. bis centred on 0.
    void centreFamily();
    // Fills the family fields from the model.
    void showFamily();
    // The slot's value changed: "von" and "bis" follow the family parameter.
    void followValue(int slot);
    void Check1_Click(bool checked);
    void Command1_Click();
    void Command2_Click();
    // The user resized the window (outer size, twips).
    void Form_Resize(double width, double height);

    void show();
    void hide();

    // Sets the coupling check box as code does it (no click follows).
    void setCheck1(bool on);
    // Shows the coupling of the line of a slot in List2.
    void showCoupling(int slot);

    // Width of a text in the lists, twips; the view gives the real font's measure.
    std::function<double(const QString &)> textWidth;

    WindowState window; // caption "Parameter:"
    // The least height at which the view shows its controls whole (twips), as it reports.
    double minShownHeight = kMinHeight;
    ListBox List1;      // the parameters; item data = slot
    ListBox List2;      // their couplings
    const std::array<QString, 3> Label2 = {QStringLiteral("Scharparameter:"),
                                           QStringLiteral("Zum Anzeigen in  der Liste unten doppelklicken"),
                                           QStringLiteral("Scharfunktionen:")};
    ComboBox Combo1;     // "KEINER" and the eligible parameters
    bool Check1 = false; // "Mauskopplung"
    const QString Check1Caption = QStringLiteral("Mauskopplung");
    QString Command1 = QStringLiteral("&Alle anzeigen");  // shows or hides all listed windows
    const QString Command2 = QStringLiteral("auswählen"); // the family-function menu
    bool listLock = false;                                // set while the lists are rebuilt
    const std::array<QString, 4> familyCaptions = {QStringLiteral("von"), QStringLiteral("Anzahl"),
                                                   QStringLiteral("Schritt"), QStringLiteral("bis")};
    const QString centreCaption = QStringLiteral("Um 0 zentrieren");
    std::array<QString, 3> familyText; // von, Anzahl, Schritt
    QString familyTo;                  // "bis": von + Anzahl x Schritt
    bool familyEnabled = false;        // a family parameter is chosen
    QString familyMessage;

signals:
    void changed();
    void raised();
    // The docked layout gave the window a new size (window.width, window.height).
    void sizeDocked();

private:
    bool eligibleForFamily(int slot) const;
    QString lineText(int slot) const;

    PlotModel &model_;
    ParameterPeers &peers_;
};

} // namespace lorimund
