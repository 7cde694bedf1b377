/*
 * Finds the help page for a control and shows it in a separate window. helpTopicFor() climbs from
 * the control through its parents and compares each object name with the prefixes in kTopics. The
 * page string it returns, anchor included, is what HelpWindow::showTopic() takes and completes to
 * a resource URL. The object names set by the views are therefore part of this lookup: renaming a
 * window can send its help to index.html.
 */
#include "gui/help/help_window.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <iterator>

namespace lorimund {

namespace {
// The first entry whose prefix fits wins, and the comparison is case-sensitive.
struct Topic {
    const char *objectPrefix; // object name of the window or control, or its start
    const char *page;
};

// The more special names first: "para(" before the parameter list "Parameter".
constexpr Topic kTopics[] = {
    {"minicalc", "taschenrechner.html"},
    {"interform", "intervalle.html"},
    {"termform", "terme.html"},
    {"graphform", "graph.html"},
    {"para(", "parameter.html"},
    {"Parameter", "parameter.html#liste"},
    {"sammtext", "sammlung.html#beschreibung"},
    {"sammlung", "sammlung.html"},
    {"Asymptoten", "geraden-punkte.html#geraden"},
    {"Punkte", "geraden-punkte.html#punkte"},
    {"options", "einstellungen.html"},
    {"Dialog", "einstellungen.html"},
};

QToolButton *toolButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}
} // namespace

// For Text1 in parameter window 3, neither "Text1" nor "paraContent" fits a prefix, then "para(3)"
// gives parameter.html. An unnamed widget fits nothing and is passed over, and a null control
// gives index.html.
QString helpTopicFor(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        for (const Topic &t : kTopics)
            if (name.startsWith(QLatin1String(t.objectPrefix)))
                return QString::fromLatin1(t.page);
    }
    return QStringLiteral("index.html");
}

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)),
      back_(toolButton(QStringLiteral("◀ Zurück"), QStringLiteral("Zurück (Alt+Links)"), this)),
      forward_(toolButton(QStringLiteral("Vorwärts ▶"), QStringLiteral("Vorwärts (Alt+Rechts)"), this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Lorimund 2 - Hilfe"));
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setSearchPaths({QStringLiteral(":/help")});
    browser_->setOpenExternalLinks(true);
    back_->setObjectName(QStringLiteral("helpBack"));
    forward_->setObjectName(QStringLiteral("helpForward"));
    QToolButton *contents = toolButton(QStringLiteral("Inhalt"), QStringLiteral("Inhaltsverzeichnis der Hilfe"), this);
    contents->setObjectName(QStringLiteral("helpContents"));
    // Both start disabled, since the browser reports backwardAvailable and forwardAvailable only
    // as pages are loaded.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(contents);
    bar->addStretch(1);
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addLayout(bar);
    all->addWidget(browser_, 1);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents, &QToolButton::clicked, this, [this] { showTopic(QStringLiteral("index.html")); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(760, 640);
}

void HelpWindow::showTopic(const QString &page)
{
    // "geraden-punkte.html#punkte" gives the path /help/geraden-punkte.html and the fragment
    // punkte. If both already match, the page is not loaded again, so the reading position and the
    // history stay.
    const QUrl target(QStringLiteral("qrc:/help/") + page);
    if (browser_->source().path() != target.path() || browser_->source().fragment() != target.fragment())
        browser_->setSource(target);
    show();
    // show() alone would leave a window that is already open behind others.
    raise();
    activateWindow();
}

} // namespace lorimund
