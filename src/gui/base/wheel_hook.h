#pragma once

#include <QObject>

#include <functional>

class QWheelEvent;
class QWidget;

namespace lorimund {

// The wheel hook of a window: every wheel turn over the hooked widget or any widget in
// it — the window's frame, its scroll bars, its boxes — goes to the window's own wheel
// handler and no further, so no control scrolls by itself. Widgets added later are
// hooked as they arrive.
class WheelHook : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QWheelEvent *)>;
    WheelHook(QWidget *root, Handler handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hook(QWidget *widget);

    Handler handler_;
};

} // namespace lorimund
