#pragma once

#include <QDialog>

namespace lorimund {

// The about box "Über Lorimund 2", shown modelessly.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    static QString versionText();
};

} // namespace lorimund
