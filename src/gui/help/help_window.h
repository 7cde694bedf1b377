#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace lorimund {

// The page of the help that belongs to a control: the first of the control and its
// parents whose object name names a window of the program decides; "index.html" when
// none does.
QString helpTopicFor(const QWidget *control);

// The help window: the program's German help pages (shipped as resources) in a browser
// with back, forward and the contents page.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the page (with an optional "#anchor") and brings the window to the front.
    void showTopic(const QString &page);
    QTextBrowser *browser() const { return browser_; }

private:
    QTextBrowser *browser_;
    QToolButton *back_;
    QToolButton *forward_;
};

} // namespace lorimund
