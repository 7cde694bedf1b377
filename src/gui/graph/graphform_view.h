#pragma once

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

// Creates the graph window as a child window of the main window, its inner area square.
QMdiSubWindow *createGraphWindow(App &app, QMdiArea *area);

} // namespace lorimund
