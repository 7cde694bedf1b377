#pragma once

#include <QHash>
#include <QWidget>

#include <QPoint>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lorimund {

class termform;

// The term editor on screen: 13 rows of colour field, formula box and "+" button, the
// status line and the view switch. Controls are placed from the core's twips.
class termformView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 13;

    explicit termformView(termform &core, QWidget *parent = nullptr);

    // Re-reads the core's state.
    void refresh();
    // Outer minus inner height of the frame the view sits in, in pixels.
    void setFrameHeight(int pixels);

    QLineEdit *row(int i) const { return fnam_[std::size_t(i)]; }
    // Where the function popup opens: at a colour field's click, else below the row
    // being typed in; nullopt when the editor did not ask for it.
    std::optional<QPoint> takePopupAnchor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int rowOf(QObject *watched, const std::array<QWidget *, kRows> &controls) const;
    void focusRow(int row);

    termform &core_;
    std::array<QLabel *, kRows> fcol_{};
    std::array<QLineEdit *, kRows> fnam_{};
    std::array<QPushButton *, kRows> cmplus_{};
    std::array<QWidget *, kRows> fcolWidgets_{};
    std::array<QWidget *, kRows> fnamWidgets_{};
    std::array<QWidget *, kRows> cmplusWidgets_{};
    std::optional<QPoint> clickedAt_;
    QHash<int, int> pressedIn_; // key -> row whose text box saw it go down
    QLabel *label9_ = nullptr;
    QPushButton *btback_ = nullptr;
};

} // namespace lorimund
