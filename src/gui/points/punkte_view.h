#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QMdiArea;

namespace lorimund {

class Asymptoten;
class Punkte;
class Punkte;
class ListSwatches;
class SubWindowSync;

// The points window on screen: input line, the list with its colour buttons, the
// display switches and the two sizes.
class punkteView : public QWidget {
    Q_OBJECT
public:
    punkteView(Punkte &core, QMdiArea &area);

    void refresh();
    SubWindowSync &sync() const { return *sync_; }

private:
    Punkte &core_;
    QLineEdit *Text4_;
    ListSwatches *list_;
    QCheckBox *Check1_;
    QCheckBox *Check2_;
    QLineEdit *Text1_;
    QLineEdit *Text2_;
    SubWindowSync *sync_;
};

// The lines and points windows as child windows of the main window.
void createOverlayViews(Asymptoten &lines, Punkte &points, QMdiArea &area);

} // namespace lorimund
