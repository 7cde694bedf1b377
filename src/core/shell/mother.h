#pragma once

#include "core/base/menu.h"

#include <QObject>
#include <QString>

namespace lorimund {

class Host;
class PlotModel;

// What the main window needs from the other windows.
struct MotherPeers {
    virtual void redraw() = 0;
    virtual void refresh() = 0;
    // The evaluator takes the model's angle mode.
    virtual void applyAngleMode() = 0;
    // The docked layout of the windows (App::dock).
    virtual void dock(int keepgraph) = 0;
    virtual void arrangeParamWindows() = 0;
    // False when the user cancelled the close.
    virtual bool shutdown(int keepSettingsFile) = 0;
    // The term editor: a row's graph shown or hidden, a term with its parameters
    // replaced by their values.
    virtual void swvis(int row) = 0;
    virtual QString entpara(const QString &term) = 0;
    // The interpreter marks the rows that use the family parameter.
    virtual void markFamilyRows() = 0;
    // The graph window draws for a presentation (larger names and labels, wider lines).
    virtual void setPresentation(bool on) = 0;

protected:
    ~MotherPeers() = default;
};

// The main window: the frame of every child window, the menu bar and its commands.
class mother : public QObject {
    Q_OBJECT
public:
    mother(PlotModel &model, Host &host, MotherPeers &peers);

    static QString caption()
    {
        return QStringLiteral("Lorimund 2 - Funktionsgraphen und Kurven mit dynamischen Parametern");
    }

    // "Rückgängig" and "Wiederherstellen", followed by ": " and the step when there is one.
    static QString undoCaption(const QString &step = QString())
    {
        return step.isEmpty() ? QStringLiteral("&Rückgängig") : QStringLiteral("&Rückgängig: ") + step;
    }
    static QString redoCaption(const QString &step = QString())
    {
        return step.isEmpty() ? QStringLiteral("&Wiederherstellen") : QStringLiteral("&Wiederherstellen: ") + step;
    }

    MenuTree menu;      // the menu bar
    MenuTree popupMenu; // mn_pop1, the graph window's function context menu
    MenuTree pop2Menu;  // pop2, the parameter list's context menu (mp2)
    MenuTree pop3Menu;  // pop3, the function menu (mfk), rebuilt by fktmenu()
    // Inner size of the main window (the area of the child windows) in twips, kept by the view.
    double ScaleWidth = 0;
    double ScaleHeight = 0;
    bool minimized = false; // kept by the view

    // The view reports a new inner size: lay the windows out again when docking is on.
    void MDIForm_Resize();
    // "Hauptfenster andocken" and "Graphfenster-Höhe maximieren".
    void mn_dock_Click();
    void mn_ghm_Click();

    // Puts the formulas of the rows on the clipboard; mode 1 with every parameter replaced
    // by its value.
    void paracopy(int mode);
    // "Graphenfenster individuell änderbar" and "&Parameterfenster anordnen".
    void mn_gri_Click();
    void mn_pardock_Click();
    // Rebuilds pop3 from the function table (one item per defined function, checked when
    // it may be drawn as a family) and asks the view to show it.
    void fktmenu();

    // Angle mode (1 radians, 2 degrees, 3 grads): model, check marks, evaluator.
    void winkelmas(int mode);
    // Tells the view that menu state changed.
    void menuChanged() { emit changed(); }

    // The close request of the window: runs shutdown.
    void MDIForm_QueryUnload();

    // Prepares mn_pop1 for currentRow (which items show, captions, check marks) and asks
    // the view to show it at the mouse position.
    void popchange(bool general, bool rowMenu, bool functionMenu);
    // Inverts the visibility of currentRow's graph; nothing for a row without a name.
    void swvis();

signals:
    void changed();
    // "Präsentationsmodus" began (true) or ended: the view shows the graph full screen.
    void presentationChanged(bool on);
    // Asks the view to close the window (after shutdown ran).
    void closeRequested();
    // Asks the view to show mn_pop1 at the mouse position.
    void popupRequested();
    // Asks the view to show pop2 or pop3 at the mouse position.
    void pop2Requested();
    void pop3Requested();
    // "Hilfe zum markierten Objekt": help at the topic of the focused control.
    void helpRequested();
    // "über Lorimund": the about box.
    void aboutRequested();

private:
    void buildMenus();
    // The commands of this window's own menu items.
    void installCommands();
    PlotModel &model_;
    Host &host_;
    MotherPeers &peers_;
};

} // namespace lorimund
