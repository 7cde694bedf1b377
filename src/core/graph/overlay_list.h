#pragma once

#include "core/base/keys.h"
#include "core/base/list_box.h"
#include "core/base/window_state.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

namespace lorimund {

// What the lines and points windows share: an input line, a list of several-selectable
// lines whose item data is a colour, and a colour button beside each visible row.
class Host;

class OverlayList : public QObject {
    Q_OBJECT
public:
    explicit OverlayList(Host &host) : host_(host) {}

    static constexpr int kRows = 10; // visible rows of List1

    struct ColourButton {
        bool Visible = false;
        std::uint32_t BackColor = 0;
    };

    WindowState window;
    QString Text4;                            // "Eingabezeile:"
    ListBox List1;                            // item data: the line's colour
    std::array<ColourButton, kRows> Command4; // colour beside visible row r

    // Deletes the selected lines.
    virtual void remove() = 0;
    // Shows the controls of the visible rows.
    virtual void activate() = 0;
    // Takes over every change: the interpreter, the collection, the settings, the redraw.
    virtual void nimms() = 0;
    // The colour button of visible row r: the chooser, preset with the line's colour.
    void Command4_Click(int r);
    // A key released in the input line; Enter (13) takes the line over.
    virtual void Text4_KeyUp(Key key) = 0;

    // Events.
    void Text4_Change(const QString &text) { Text4 = text; }
    void Command1_Click() { Text4_KeyUp(Key::Enter); } // "&Übernehmen"
    // The current line goes into the input line for editing.
    void List1_Click();
    // Delete (46) or Backspace (8) delete the selected lines, Enter (13) goes to the input line.
    void List1_KeyUp(Key key);
    void List1_Scroll(int top);
    void Command5_Click() { remove(); } // "Zeile löschen"
    void Command2_Click();              // "&Schließen"
    // The view's selection.
    void setSelected(int index, bool on);
    void setListIndex(int index);

    // Shows the window with the caret in the input line.
    void showWindow();

signals:
    void changed();
    // The caret goes to the input line.
    void focusInput();

protected:
    Host &host_;
    // Colour buttons of the visible rows from the lines' item data.
    void showColourButtons();
};

} // namespace lorimund
