#pragma once

#include <QMdiSubWindow>
#include <QRectF>
#include <QWidget>

#include <memory>

class QKeyEvent;
class QLabel;
class QMouseEvent;
class QWheelEvent;
class QMdiArea;
class QMdiSubWindow;
class QScrollBar;

namespace lorimund {

class Host;
class MenuTree;
class PlotModel;
struct ScreenMetrics;
class graphform;
class ImageCanvas;

// Picture1: shows the graph window's persistent image and the zoom frame, and hands
// the mouse, the wheel and the keys to the graph window.
class graphPicture : public QWidget {
    Q_OBJECT
public:
    explicit graphPicture(graphform &graph, QWidget *parent = nullptr);
    void setCanvas(ImageCanvas *canvas);

signals:
    // The screen's pixel ratio differs from the image's: it should be drawn anew.
    void ratioChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

public:
    // A place on the picture in twips from its top-left corner.
    double twipsX(double pixels) const;
    double twipsY(double pixels) const;

private:
    graphform &graph_;
    ImageCanvas *canvas_ = nullptr;
};

// A wheel turn for the graph window: its distance and whether Shift or Ctrl is held,
// and over the picture `over` the pointer's place (nullptr elsewhere in the window).
void graphWheel(graphform &graph, QWheelEvent *event, const graphPicture *over);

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
    QLabel *zoomIcon() const { return image1_; }
    QLabel *oneToOne() const { return label2_; }
    ImageCanvas *canvas() const { return canvas_.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    // The zoom icon and the 1:1 label take their clicks here.
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    QLabel *image1_;
    QLabel *label2_;
    QRectF shownFrame_;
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
graphformWindow *createGraphWindow(graphform &graph, Host &host, const PlotModel &model, MenuTree &menu, MenuTree &popup,
                                   QMdiArea *area);

// The screen the widget is on, as the vector export measures it.
ScreenMetrics screenMetrics(const QWidget *widget);
// Gives the export items of the main window and of the graph's context menu their
// actions: the bitmap of the view's picture and the SVG drawn anew.
void installExport(graphform &graph, Host &host, const PlotModel &model, MenuTree &menu, MenuTree &popup,
                   graphformView *view);

} // namespace lorimund
