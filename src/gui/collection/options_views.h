#pragma once

#include <QMdiSubWindow>

#include <array>

class QCheckBox;
class QLineEdit;
class QMdiArea;

namespace lorimund {

class optionsgraph;
class optionszoom;

// "Allgemeine Einstellungen" on screen: a child window of the main window.
class optionsgraphView : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit optionsgraphView(optionsgraph &core, QWidget *parent = nullptr);
    void refresh();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    optionsgraph &core_;
    std::array<QLineEdit *, 20> Text_{};
    QCheckBox *Check1_;
    QCheckBox *Check2_;
    QCheckBox *Check3_;
    int raiseCount_ = 0;
};

// "Zoom-Einstellungen" on screen.
class optionszoomView : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit optionszoomView(optionszoom &core, QWidget *parent = nullptr);
    void refresh();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    optionszoom &core_;
    QLineEdit *Text1_;
    QLineEdit *Text2_;
    int raiseCount_ = 0;
};

// Both dialogs, hidden, in the main window's area.
void createOptionsViews(optionsgraph &general, optionszoom &zoom, QMdiArea *area);

} // namespace lorimund
