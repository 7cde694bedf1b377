#pragma once

#include <QMdiSubWindow>
#include <QWidget>

#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QScrollBar;

namespace lorimund {

class App;
class graphform;
class ImageCanvas;

// Picture1: shows the graph window's persistent image.
class graphPicture : public QWidget {
    Q_OBJECT
public:
    explicit graphPicture(QWidget *parent = nullptr);
    void setCanvas(ImageCanvas *canvas);

signals:
    // The screen's pixel ratio differs from the image's: it should be drawn anew.
    void ratioChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ImageCanvas *canvas_ = nullptr;
};

// The graph window on screen: the picture, the two nudging scroll bars and the status line.
class graphformView : public QWidget {
    Q_OBJECT
public:
    explicit graphformView(graphform &graph, QWidget *parent = nullptr);
    ~graphformView() override;

    graphPicture *picture() const { return picture_; }
    QScrollBar *hScroll() const { return hScroll_; }
    QScrollBar *vScroll() const { return vScroll_; }
    QLabel *status() const { return label1_; }
    ImageCanvas *canvas() const { return canvas_.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void formResize();
    void makeSurface();
    void placeControls();
    void showState();
    void hScrolled(int value);
    void vScrolled(int value);

    graphform &graph_;
    graphPicture *picture_;
    QScrollBar *hScroll_;
    QScrollBar *vScroll_;
    QLabel *label1_;
    std::unique_ptr<ImageCanvas> canvas_;
};

// The graph window's frame inside the main window; keeps the core window state and
// the frame's geometry in step.
class graphformWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit graphformWindow(graphform &graph, QWidget *parent = nullptr);
    graphformView *view() const { return view_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyState();
    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;

    graphform &graph_;
    graphformView *view_;
    bool applying_ = false;
    bool loaded_ = false;
    int raiseCount_ = 0;
};

// Creates the graph window as a child window of the main window, its inner area square.
graphformWindow *createGraphWindow(App &app, QMdiArea *area);

} // namespace lorimund
