// The term editor's keys and mouse rules.

#include "core/terms/termform.h"

#include "core/base/host.h"

namespace lorimund {

void termform::fnam_Change(int row, const QString &text)
{
    if (row >= 0 && row < kRowCount)
        fnam[std::size_t(row)] = text;
}

void termform::fnam_GotFocus(int row)
{
    if (row < 0 || row >= kRowCount)
        return;
    PlotModel &m = model_;
    // Only a move from one row to another applies; coming back to the same row from a
    // message box, a dialog or another window must not, or a message shown while
    // applying would start the apply again.
    const bool fromOtherRow = row != lastFocusRow_;
    lastFocusRow_ = row;
    if (!fromOtherRow)
        return;
    // Esc must bring back this row's own text, even when the focus arrives in the
    // middle of a batch that may not apply.
    savedText = fnam[std::size_t(row)];
    if (m.session.busy != 0 || applying_ || restructuring_)
        return;
    findandgetpre(0);
}

void termform::Form_Deactivate()
{
    const int row = focusedRow();
    if (row < 0 || model_.session.busy != 0 || applying_ || restructuring_)
        return;
    if (fnam[std::size_t(row)] == savedText)
        return; // nothing typed since the last apply: clicking about changes nothing
    findandgetpre(0);
}

void termform::Form_KeyDown(Key key, int shift)
{
    shiftState = std::int16_t(shift);
    if (key != Key::Modifier) {
        pressedKey_ = key;
        pressedShift_ = shift;
    }
}

void termform::Form_KeyUp(Key /*key*/, int /*shift*/)
{
    shiftState = 0;
}

void termform::fnam_KeyUp(int row, Key key, int shift)
{
    PlotModel &m = model_;
    if (row < 0 || row > m.doc.lastRow)
        return;
    m.session.currentRow = std::int16_t(row);
    // Shift+Enter typed quickly lets go of Shift before Enter: the modifiers held when
    // the key went down count as well.
    if (key == pressedKey_) {
        shift |= pressedShift_;
        pressedKey_ = Key::None;
    }
    const bool shiftHeld = (shift & ShiftMask) != 0;
    switch (key) {
    case Key::Escape:
        fnam[std::size_t(row)] = savedText;
        emit changed();
        break;
    case Key::Enter:
        // Shift+Enter adds a row below while there is room; otherwise it applies as Enter.
        if (shiftHeld && row < kRowCount - 1 && m.doc.rowCount < kRowCount)
            add_before(row, 1);
        else
            findandgetpre(0);
        break;
    case Key::Insert:
        if (row < kRowCount - 1) {
            if (shift == 0)
                add_before(row, 1);
            else if (shift == CtrlMask)
                add_before(row, 0);
        }
        break;
    case Key::Delete:
        if (shiftHeld) {
            clr(row);
            focusRow(std::min<int>(row, m.doc.lastRow));
        }
        break;
    case Key::Up:
    case Key::Down: {
        // To the previous or next formula row, applying the rows as leaving one does.
        const int target = key == Key::Up ? row - 1 : row + 1;
        if (shift != 0 || target < 0 || target > m.doc.lastRow)
            break;
        if (m.session.busy == 0 && !applying_ && !restructuring_)
            findandgetpre(0);
        focusRow(std::min<int>(target, m.doc.lastRow));
        break;
    }
    case Key::PageUp:
    case Key::PageDown:
        if (!shiftHeld) {
            m.session.currentRow = std::int16_t(popupRowFor(row));
            showPopup();
        } else if (key == Key::PageDown) {
            peers_.swvis();
        } else {
            switchView(-1);
        }
        break;
    default:
        break;
    }
}

void termform::cmplus_MouseUp(int row, int button, int shift)
{
    PlotModel &m = model_;
    if (row < 0 || row > m.doc.lastRow)
        return;
    if (button == LeftButton) {
        if (shift & (ShiftMask | CtrlMask | AltMask)) {
            clr(row);
            focusRow(std::min<int>(row, m.doc.lastRow));
        } else if (row < kRowCount - 1 && m.doc.rowCount < kRowCount) {
            add_before(row, 1);
        }
        return;
    }
    m.session.currentRow = std::int16_t(row);
    peers_.swvis();
}

void termform::fcol_MouseDown(int row, int button)
{
    PlotModel &m = model_;
    if (row < 0 || row > m.doc.lastRow || button != RightButton)
        return;
    m.session.currentRow = std::int16_t(popupRowFor(row));
    showPopup();
}

void termform::fcol_DblClick(int row)
{
    PlotModel &m = model_;
    if (row < 0 || row > m.doc.lastRow)
        return;
    m.session.currentRow = std::int16_t(row);
    host_.processEvents();
    switch (shiftState) {
    case 0:
        if (row < kRowCount - 1)
            add_before(row, 1);
        break;
    case ShiftMask:
        peers_.swvis();
        break;
    case CtrlMask:
        if (row < kRowCount - 1)
            add_before(row, 0);
        break;
    default:
        break;
    }
}

void termform::showPopup()
{
    peers_.popchange(false, true, true);
}

void termform::btback_Click()
{
    // The button takes no focus: the row typed in keeps it and gets no new focus event,
    // so Esc there must find that row's text, even when currentRow points elsewhere.
    switchView(-1);
}

} // namespace lorimund
