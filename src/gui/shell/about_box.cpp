/*
 * Builds the about box in code: icon and text column side by side, with the OK button below. The
 * contents are fixed at construction, so the same box can be shown again without a refresh.
 */
#include "gui/shell/about_box.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lorimund {

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Über Lorimund 2"));
    setModal(false);

    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/lorimund.svg")).pixmap(64, 64));
    // Keeps the icon level with the title when the text column is taller than the icon.
    icon->setAlignment(Qt::AlignTop);

    auto *lblTitle = new QLabel(QStringLiteral("Lorimund 2"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    // The title is scaled from the label's own font, so it follows the desktop setting: 10 points
    // become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblTitle->setFont(big);

    auto *lblVersion = new QLabel(versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    auto *lblDescription =
        new QLabel(QStringLiteral("Programm für die dynamische Darstellung von Graphen parametrischer Funktionen "
                                  "mit einer Variablen, und für die Darstellung parametrisierter algebraischer Kurven"),
                   this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    // A wrapping label can shrink to a narrow, tall column; the minimum width prevents that.
    lblDescription->setMinimumWidth(360);

    auto *cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // Closing hides the box without deleting it, so a pointer to it stays valid and it can be
    // reopened.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);

    auto *text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addSpacing(8);
    text->addWidget(lblDescription);
    text->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
}

QString frmAbout::versionText()
{
    // LORIMUND_VERSION has to expand to a string literal, since QStringLiteral works on literals
    // at compile time.
    return QStringLiteral("Version ") + QStringLiteral(LORIMUND_VERSION);
}

} // namespace lorimund
