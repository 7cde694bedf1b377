#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace lorimund {

class App;
class HelpWindow;
class TermWindows;
class frmAbout;
class MenuTree;
struct MenuItem;

// The main window on screen: the MDI frame and the menu bar built from the core menu.
class motherView : public QMainWindow {
    Q_OBJECT
public:
    explicit motherView(App &app, QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return mdi_; }
    // The term editor, the interval window and the function context menu.
    TermWindows *termWindows() const { return termWindows_; }
    // Brings the menu bar up to the core menu state: check marks, enabled states and
    // captions in place; a changed set of items rebuilds it once control is back in
    // the event loop (never while one of its actions is running).
    void refreshMenus();
    // Opens the help at the topic of the control that has the focus (F1).
    void openHelp();
    HelpWindow *helpWindow() const { return help_; }
    frmAbout *aboutBox() const { return about_; }
    // The context menu shown last (pop2 or pop3), while it is open.
    QMenu *openContextMenu() const { return contextMenu_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Keeps the core main window's inner size (ScaleWidth, ScaleHeight) current.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildMenus();
    // "Graphik exportieren…", "Drucken…" and "Druckvorschau" of "Datei".
    void installPictureCommands();
    // The name of the collection entry selected, empty without one.
    QString entryName() const;
    QStringList shownItems() const;
    void shownItemsOf(const std::vector<MenuItem> &items, QStringList &out) const;
    void syncActions(const std::vector<MenuItem> &items);

    App &app_;
    QMdiArea *mdi_;
    TermWindows *termWindows_ = nullptr;
    bool closing_ = false;
    bool rebuildPending_ = false;
    QStringList builtItems_;
    QHash<QString, QAction *> actions_;
    HelpWindow *help_ = nullptr;
    frmAbout *about_ = nullptr;
    QMenu *contextMenu_ = nullptr;
    void showContextMenu(MenuTree &tree, const QString &name);
    // "Präsentationsmodus": the graph window fills the screen; the other windows and
    // the main window's place come back as they were when it ends. The term rows and
    // parameter windows can be shown over the graph from a slim bar, which F2 (or its
    // own button) hides with the menu bar, so that only the graph is on screen, and
    // shows again.
    void present(bool on);
    void showPresentationTools(bool on);
    void showPresentationBar(bool on);
    void focusGraph();
    struct SubState {
        QPointer<QMdiSubWindow> window;
        bool visible = false;
        QRect geometry;
        Qt::WindowStates states;
    };
    std::vector<SubState> beforePresentation_;
    QPointer<QMdiSubWindow> activeBeforePresentation_;
    Qt::WindowStates mainStates_;
    QRect mainGeometry_;
    QToolBar *presentationBar_ = nullptr;
    QAction *presentationTools_ = nullptr;
    QAction *presentationBarKey_ = nullptr;
    // "Terme und Parameter" was on when the bar was hidden.
    bool toolsBeforeHiding_ = false;
    QMdiSubWindow *graphWindow_ = nullptr;
    void showAbout();
};

} // namespace lorimund
