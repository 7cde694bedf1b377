#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;

namespace lorimund {

class Asymptoten;
class ListSwatches;
class SubWindowSync;

// The lines window on screen: input line, the list with its colour buttons and type
// boxes, the default type, the standard colour.
class asymptotenView : public QWidget {
    Q_OBJECT
public:
    asymptotenView(Asymptoten &core, QMdiArea &area);

    void refresh();
    SubWindowSync &sync() const { return *sync_; }

private:
    Asymptoten &core_;
    QLineEdit *Text4_;
    ListSwatches *list_;
    QLineEdit *Text2_;
    QLabel *Picture1_;
    SubWindowSync *sync_;
};

} // namespace lorimund
