#pragma once

#include "core/shell/menu.h"

#include <QObject>
#include <QString>

namespace lorimund {

class App;

// The main window: the frame of every child window, the menu bar and its commands.
class mother : public QObject {
    Q_OBJECT
public:
    explicit mother(App &app);

    static QString caption()
    {
        return QStringLiteral("Lorimund 2 - Funktionsgraphen und Kurven mit dynamischen Parametern");
    }

    MenuTree menu;      // the menu bar
    MenuTree popupMenu; // mn_pop1, the graph window's function context menu
    // Inner size of the main window (the area of the child windows) in twips, kept by the view.
    double ScaleWidth = 0;
    double ScaleHeight = 0;
    bool minimized = false; // kept by the view

    // The view reports a new inner size: lay the windows out again when docking is on.
    void MDIForm_Resize();
    // "Hauptfenster andocken" and "Graphfenster-Höhe maximieren".
    void mn_dock_Click();
    void mn_ghm_Click();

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
    // Asks the view to close the window (after shutdown ran).
    void closeRequested();
    // Asks the view to show mn_pop1 at the mouse position.
    void popupRequested();

private:
    void buildMenus();
    App &app_;
};

} // namespace lorimund
