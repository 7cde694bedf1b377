#pragma once

#include "core/base/window_state.h"
#include "core/model/plot_change.h"
#include "core/model/plot_model.h"
#include "evaluator/evaluator.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace lorimund {

class Host;
class mother;
class para;
class interform;
class graphform;
class termform;
class Interpreter;
class minicalc;
struct AppMinicalcPeers;
struct AppMotherPeers;
class Animation;
class AppAnimationPeers;
class Dialog;
class Settings;
class sammlung;
struct SammlungPeers;
struct SettingsPeers;
class Asymptoten;
class Punkte;
class AppWindowPeers;
struct ParaWindows;
struct OverlayPeers;
class Parameter;
class optionsgraph;
class optionszoom;
class AppOptionsPeers;
class AppParameterPeers;
class ParamCoupling;
class AppCouplingPeers;
class Autosave;
class UndoHistory;
class MenuTree;
class Ergebnisse;
class Wertetabelle;

// The application object, the composition root: owns the plot model, the evaluator
// and every window, hands each window the peers interface it needs (implemented in
// this folder) and runs start-up and shutdown. No window sees it: a window reaches
// another only through its peers. Nothing here is global, so a test can build a
// second, independent application.
class App : public QObject {
    Q_OBJECT
public:
    // programFolder holds lorimund.tmp and Lorimund.ini.
    App(Host &host, QString programFolder);
    ~App() override;

    // The default program folder of a real run (QStandardPaths::AppDataLocation).
    static QString defaultProgramFolder();

    void startup();
    // False when the user cancelled the close.
    bool shutdown(int keepSettingsFile);
    void setDefaults(int keepNodeCounts);

    // Redraws the graph window (nothing while busy).
    void redraw();
    // The graph window's mapping after a change of the view or the surface size.
    void rescale();
    // Redraws the graph window with its background drawn anew.
    void refresh();
    // Rebuilds the pens (flag 1) and the shared pens and fonts (flag 2).
    void makepens(int flags);
    // Passes the model's angle mode to the evaluator.
    void applyAngleMode();

    Host &host() { return host_; }
    PlotModel &model() { return model_; }
    Evaluator &evaluator() { return evaluator_; }
    mother &mainWindow() { return *mother_; }
    // The graph window "Funktionenplotter".
    graphform &graph() { return *graphform_; }
    // The parameter window of a slot (0..60); all exist from construction on.
    para &paraWindow(int slot);
    ParaWindows &paraWindows();
    // The rows' auxiliary slots: integral lower bounds and node counts with their windows.
    void setupAuxSlots();
    // The interval window "Dargestellter Bereich".
    interform &intervalWindow() { return *interform_; }
    // The term editor "Funktionsterme".
    termform &termEditor() { return *termform_; }
    Interpreter &interpreter() { return *interpreter_; }
    // The pocket calculator "Taschenrechner".
    minicalc &calculator() { return *minicalc_; }
    // The main window's animation timer.
    Animation &animation() { return *animation_; }
    // The timer dialog "Timer für …".
    Dialog &timerDialog() { return *timerDialog_; }
    // Opens the timer dialog for a slot modally at (left, top), twips in the main window.
    void openTimerDialog(int slot, double left, double top);
    // The settings file and the attribute string.
    Settings &settings() { return *settings_; }
    // The collection window "Sammlung" with its detailed-description window.
    sammlung &collection() { return *sammlung_; }
    // The plot on screen was changed through a window: the collection window takes it
    // into its current data and, when so set, into the selected entry.
    void entryChanged(const PlotChange &change);
    // Reports a change of the plot on screen to autosave and undo (also while busy).
    void notePlotChange(const PlotChange &change);
    // Runs a menu command as one change named by its caption.
    void runCommand(const PlotChange &change, const std::function<void()> &action);
    // Writes the plot on screen into the temporary collection soon after it changed.
    Autosave &autosave() { return *autosave_; }
    // Undo and redo of the plot on screen ("Rückgängig", "Wiederherstellen").
    UndoHistory &undoHistory() { return *undo_; }
    void undo();
    void redo();
    // Takes the changes reported so far into the undo history (normally once the event
    // loop is idle again).
    void settleChanges();
    // The lines window "Zusätzliche Geraden".
    Asymptoten &linesWindow() { return *asymptoten_; }
    // The points window "Punkte".
    Punkte &pointsWindow() { return *punkte_; }
    // "Untersuchen" and the window "Ergebnisse".
    Ergebnisse &analysisResults() { return *ergebnisse_; }
    // The value table "Wertetabelle".
    Wertetabelle &valueTable() { return *wertetabelle_; }
    // The settings dialogs "Allgemeine Einstellungen" and "Zoom-Einstellungen".
    optionsgraph &generalSettings() { return *optionsgraph_; }
    optionszoom &zoomSettings() { return *optionszoom_; }
    // The parameter list "Parameter:".
    Parameter &paramList() { return *paramList_; }
    // The main window's parameter coupling and its popups.
    ParamCoupling &coupling() { return *coupling_; }
    const QString &programFolder() const { return programFolder_; }
    // The graph window's inner width and height in twips: as laid out, or as the settings
    // file gave them while the window is not laid out yet; none when neither is known.
    std::optional<std::pair<double, double>> graphInnerSize() const;

    // Runs the entry interpreter on the current formulas; false when it stopped at
    // the parameter limit.
    bool interpretAll();

    bool isShutDown() const { return shutDown_; }

    // Parameter windows on screen.
    // Puts the visible in-use windows in columns above the bottom edge of the main window.
    void arrangeParamWindows();
    // Tiles the graph window and the term editor over the main window; keepgraph < 1
    // lets the graph window move to its edge.
    void dock(int keepgraph);
    // The term editor changed its height: the collection and description windows go below
    // it (docked: the whole layout follows).
    void placeBelowTermEditor();
    // Shows every family-parameter window ("Alle Parameter anzeigen").
    void showParamWindows();
    // The parameter windows on screen, "slot=name;..." (kept in the settings file), and
    // showing them again where the slots still hold those parameters.
    QString sliderState();
    void restoreSliders(const QString &state);
    // Shows the sliders of the plot on screen: lower limits and family parameters.
    void showPlotSliders();
    // Shows the windows of the parameters the row depends on; onlyThese hides all first.
    void showRowParams(int row, bool onlyThese);
    // Brings the visible in-use windows to the front, the lowest slots on top.
    void raiseParamWindows();

signals:
    // Shutdown ran; the views close.
    void ended();
    // The plot on screen may have changed: every window's change, animation ticks, mouse
    // coupling, zoom, scroll and wheel, menu commands.
    void plotChanged(const lorimund::PlotChange &change);

private:
    // Gives the collection and description windows these places; their view follows.
    void placeCollectionWindows(const WindowState &collection, const WindowState &description);
    // The height the arranged parameter windows take at the bottom of the term column.
    double paramWindowsRoom();
    double dockedParamRoom_ = -1;
    void tmpcoll();
    // The "Datei" and "Sammlung" commands of the collection (collection_menus.cpp).
    void installCollectionMenus();
    // "Rückgängig" and "Wiederherstellen", and every menu command as one change.
    void installUndo();
    void wrapCommands(MenuTree &tree);
    void showUndoState();
    void armSettle(int ms);

    Host &host_;
    QString programFolder_;
    PlotModel model_;
    Evaluator evaluator_;
    std::unique_ptr<AppWindowPeers> peers_;
    std::unique_ptr<AppMotherPeers> motherPeers_;
    std::unique_ptr<mother> mother_;
    std::unique_ptr<graphform> graphform_;
    std::array<std::unique_ptr<para>, kSlotCount> paraWindows_;
    std::unique_ptr<interform> interform_;
    std::unique_ptr<termform> termform_;
    std::unique_ptr<Interpreter> interpreter_;
    std::unique_ptr<AppMinicalcPeers> minicalcPeers_;
    std::unique_ptr<minicalc> minicalc_;
    std::unique_ptr<AppAnimationPeers> animationPeers_;
    std::unique_ptr<Animation> animation_;
    std::unique_ptr<Dialog> timerDialog_;
    std::unique_ptr<SettingsPeers> settingsPeers_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<SammlungPeers> sammlungPeers_;
    std::unique_ptr<sammlung> sammlung_;
    std::unique_ptr<OverlayPeers> overlayPeers_;
    std::unique_ptr<Asymptoten> asymptoten_;
    std::unique_ptr<Punkte> punkte_;
    std::unique_ptr<Ergebnisse> ergebnisse_;
    std::unique_ptr<Wertetabelle> wertetabelle_;
    std::unique_ptr<AppOptionsPeers> optionsPeers_;
    std::unique_ptr<optionsgraph> optionsgraph_;
    std::unique_ptr<optionszoom> optionszoom_;
    std::unique_ptr<AppParameterPeers> parameterPeers_;
    std::unique_ptr<Parameter> paramList_;
    std::unique_ptr<AppCouplingPeers> couplingPeers_;
    std::unique_ptr<ParamCoupling> coupling_;
    std::unique_ptr<Autosave> autosave_;
    std::unique_ptr<UndoHistory> undo_;
    int commandDepth_ = 0;
    bool settleArmed_ = false;
    bool shutDown_ = false;
};

} // namespace lorimund
