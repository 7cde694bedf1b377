#pragma once

#include <QObject>
#include <QWidget>

#include "core/base/keys.h"

#include <array>
#include <cstdint>
#include <functional>

class QLineEdit;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

namespace lorimund {

class OverlayList;
struct ListBox;
struct WindowState;
class SubWindowSync;

// A list box of ten visible rows with a colour button (and, optionally, a small text
// box) beside each visible row, as the lines and points windows have them.
class ListSwatches : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 10;

    // boxes: whether each row has a text box next to its colour button.
    ListSwatches(const QString &listName, bool boxes, QWidget *parent = nullptr);

    QListWidget *list() const { return list_; }
    QPushButton *button(int r) const { return buttons_[std::size_t(r)]; }
    QLineEdit *box(int r) const { return boxes_[std::size_t(r)]; }

    // Shows the core list: texts, current line, selection and first row, without
    // reporting any of it back.
    void show(const ListBox &core);
    // A row's colour button and text box.
    void showRow(int r, bool visible, std::uint32_t colour, const QString *boxText);

    // Events of the list, the buttons and the boxes.
    std::function<void(int index, bool on)> selected;
    std::function<void(int index)> current;
    std::function<void()> clicked;
    std::function<void(Key key)> keyUp;
    std::function<void(int top)> scrolled;
    std::function<void(int r)> buttonClicked;
    std::function<void(int r, const QString &text)> boxEdited;
    std::function<void(int r)> boxDone;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reportSelection();
    QListWidget *list_;
    std::array<QPushButton *, kRows> buttons_{};
    std::array<QLineEdit *, kRows> boxes_{};
    bool showing_ = false;
};

// Keeps an MDI child window in step with its core window's state: shown, hidden,
// brought to the front; closing it only hides it.
class SubWindowSync : public QObject {
    Q_OBJECT
public:
    // stackIndex: the lines window 0 in the lower left corner, the points window 1
    // above it, where they leave the graph free when first shown.
    SubWindowSync(QMdiArea &area, QWidget *content, const QString &name, WindowState &state, int stackIndex,
                  std::function<void()> close);
    QMdiSubWindow *window() const { return window_; }
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMdiArea &area_;
    QMdiSubWindow *window_;
    WindowState &state_;
    std::function<void()> close_;
    int stackIndex_;
    int raised_ = 0;
    bool placed_ = false;
};

// A push button that is no default button, with its control name.
QPushButton *overlayButton(const char *name, const QString &caption, QWidget *parent);
// Sets a line edit's text unless it is the same or the user is typing in it.
void setTextIfDifferent(QLineEdit *edit, const QString &text);

// The controls the lines and points windows share, wired to their core: input line,
// "&Übernehmen", list, colour buttons, "Zeile löschen", "&Schließen"; and the child
// window that holds view. Returns the child window's keeper.
struct OverlayControls {
    QLineEdit *Text4;
    QPushButton *Command1;
    ListSwatches *List1;
    QPushButton *Command5;
    QPushButton *Command2;
};
SubWindowSync *bindOverlay(OverlayList &core, const OverlayControls &controls, QWidget *view, QMdiArea &area,
                           const QString &windowName, int stackIndex);

} // namespace lorimund
