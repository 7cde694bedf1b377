#pragma once

#include "core/export/animation_plan.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace lorimund {

class AnimationRecorder;
class Evaluator;
class graphform;
class Host;
class PlotModel;

// "Animation exportieren": the parameter (the running ones first), start and end value,
// the timer's step or a number of frames, the mode, the size, the rate, the format and
// the worksheet options; the line under them tells how many frames and seconds that makes.
class AnimationDialog : public QDialog {
    Q_OBJECT
public:
    AnimationDialog(PlotModel &model, const AnimationRequest &defaults, QWidget *parent = nullptr);

    AnimationRequest request() const;
    // The plan's frame count and length, or why it cannot be recorded.
    QString planText() const;
    void selectSlot(int slot);

    static QString title() { return QStringLiteral("Animation exportieren"); }

private:
    void slotChanged();
    void changed();

    PlotModel &model_;
    QComboBox *param_;
    QDoubleSpinBox *from_, *to_;
    QRadioButton *timerStep_, *count_;
    QSpinBox *frames_;
    QComboBox *mode_;
    QRadioButton *screen_, *given_;
    QSpinBox *width_, *height_, *fps_;
    QComboBox *format_;
    QCheckBox *legend_, *blackWhite_, *showValue_;
    QLabel *plan_;
    QPushButton *save_;
};

// The recording after the dialog: a window with the progress bar, the frame count and
// "Abbrechen", one frame per turn of the event loop, so that the program stays usable.
// Given up, it writes nothing. It deletes itself when done.
class AnimationProgress : public QDialog {
    Q_OBJECT
public:
    AnimationProgress(graphform &graph, PlotModel &model, Evaluator &ev, Host &host, QWidget *parent = nullptr);
    ~AnimationProgress() override;

    // Starts recording into path; false (with the message shown) when it cannot begin.
    bool start(const AnimationRequest &request, const QString &path);
    int value() const;
    QString text() const;
    // The running export, if any.
    static AnimationProgress *running();

signals:
    // The export ended: written (an empty message), given up or failed.
    void ended(const QString &message);

private:
    void step();
    void cancel();
    void end(const QString &message);

    Host &host_;
    std::unique_ptr<AnimationRecorder> recorder_;
    QString path_;
    QLabel *label_;
    QProgressBar *bar_;
    QTimer tick_;
};

// "Animation exportieren…": the dialog (legend and "Schwarzweiß" as in the settings of
// "Graphik exportieren…"), the file dialog proposing the entry's name, then the recording.
void exportAnimationDialog(graphform &graph, PlotModel &model, Evaluator &ev, Host &host, const QString &iniPath,
                           const QString &entryName, QWidget *parent, int slot = -1);

} // namespace lorimund
