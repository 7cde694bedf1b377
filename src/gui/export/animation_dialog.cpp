/*
 * Asks for the settings of an animation in which one parameter runs through a range, then records
 * it frame by frame to a file. exportAnimationDialog() leads through the steps: settings dialog,
 * file name, question about overwriting, start of the progress window. In the dialog, edits lead
 * to changed(), which collects the controls through request() and lets the user go on only if the
 * plan works. The progress window records one frame per timer tick, so the program stays usable,
 * and removes itself at the end. A file-wide pointer to the running export keeps a second one from
 * starting.
 */
#include "gui/export/animation_dialog.h"

#include "core/base/host.h"
#include "core/export/export_options.h"
#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "core/model/param_entry_text.h"
#include "render/animation_export.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>

namespace lorimund {

namespace {
// Without keyboard tracking, valueChanged comes only when an input is finished, so the plan is not
// recomputed for the 1 and the 12 on the way to 12.5.
QDoubleSpinBox *valueBox(QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(-1e9, 1e9);
    box->setDecimals(4);
    box->setKeyboardTracking(false);
    return box;
}

QSpinBox *whole(int min, int max, const QString &suffix, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(min, max);
    box->setSuffix(suffix);
    box->setKeyboardTracking(false);
    return box;
}

// Set by start() once recording has begun, cleared by end() and by the destructor. It only points
// at the window and does not own it.
AnimationProgress *runningExport = nullptr;
} // namespace

// The defaults go into the controls before any of them is connected, so filling them triggers no
// checks. slotChanged() then adds what depends on the chosen parameter.
AnimationDialog::AnimationDialog(PlotModel &model, const AnimationRequest &defaults, QWidget *parent)
    : QDialog(parent), model_(model)
{
    setObjectName(QStringLiteral("AnimationDialog"));
    setWindowTitle(title());
    auto *form = new QFormLayout;
    param_ = new QComboBox(this);
    param_->setObjectName(QStringLiteral("Parameter"));
    // The running parameters first, then the others, each in the order of their slots.
    std::vector<int> order;
    // Two passes over the slots put the running parameters in front, and the combo box preselects
    // its first entry. Of three used slots with only the middle one running, the middle one comes
    // first, then the first, then the third.
    for (const bool running : {true, false})
        for (int slot = kFirstFamilySlot; slot <= kLastSlot; ++slot)
            if (model.derived.params[std::size_t(slot)].inUse() &&
                model.session.runningTimers.test(std::size_t(slot)) == running)
                order.push_back(slot);
    for (int slot : order) {
        const bool runs = model.session.runningTimers.test(std::size_t(slot));
        // The slot number travels as item data because the position in the box does not tell the
        // slot. request(), slotChanged() and selectSlot() rely on it.
        param_->addItem(model.derived.params[std::size_t(slot)].paramName +
                            (runs ? QStringLiteral(" (Timer läuft)") : QString()),
                        slot);
    }
    form->addRow(QStringLiteral("&Parameter:"), param_);
    from_ = valueBox(this);
    to_ = valueBox(this);
    from_->setObjectName(QStringLiteral("Von"));
    to_->setObjectName(QStringLiteral("Bis"));
    auto *range = new QHBoxLayout;
    range->addWidget(from_);
    range->addWidget(new QLabel(QStringLiteral("&bis:"), this));
    range->addWidget(to_);
    // The label is fetched by its position, so it must remain the second item of this row. The
    // buddy makes its shortcut jump to the upper limit.
    static_cast<QLabel *>(range->itemAt(1)->widget())->setBuddy(to_);
    form->addRow(QStringLiteral("von:"), range);

    auto *framesBox = new QGroupBox(QStringLiteral("Bilder"), this);
    auto *framesGrid = new QGridLayout(framesBox);
    timerStep_ = new QRadioButton(framesBox);
    count_ = new QRadioButton(QStringLiteral("A&nzahl:"), framesBox);
    auto *framesGroup = new QButtonGroup(this);
    framesGroup->addButton(timerStep_);
    framesGroup->addButton(count_);
    frames_ = whole(1, kMaxAnimationFrames, QStringLiteral(" Bilder"), framesBox);
    frames_->setObjectName(QStringLiteral("Bilderzahl"));
    framesGrid->addWidget(timerStep_, 0, 0, 1, 2);
    framesGrid->addWidget(count_, 1, 0);
    framesGrid->addWidget(frames_, 1, 1);
    form->addRow(framesBox);
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("Modus"));
    // The order counts: index 1 is read as reversal in request() and set as such in slotChanged().
    mode_->addItems({QStringLiteral("Schleife"), QStringLiteral("Richtungsumkehr")});
    form->addRow(QStringLiteral("&Modus:"), mode_);

    auto *sizeBox = new QGroupBox(QStringLiteral("Größe"), this);
    auto *sizeGrid = new QGridLayout(sizeBox);
    screen_ = new QRadioButton(QStringLiteral("wie am &Bildschirm"), sizeBox);
    given_ = new QRadioButton(QStringLiteral("B&reite × Höhe:"), sizeBox);
    auto *sizeGroup = new QButtonGroup(this);
    sizeGroup->addButton(screen_);
    sizeGroup->addButton(given_);
    width_ = whole(16, kMaxAnimationSide, QStringLiteral(" px"), sizeBox);
    height_ = whole(16, kMaxAnimationSide, QStringLiteral(" px"), sizeBox);
    width_->setObjectName(QStringLiteral("Breite"));
    height_->setObjectName(QStringLiteral("Hoehe"));
    sizeGrid->addWidget(screen_, 0, 0, 1, 3);
    sizeGrid->addWidget(given_, 1, 0);
    sizeGrid->addWidget(width_, 1, 1);
    sizeGrid->addWidget(height_, 1, 2);
    form->addRow(sizeBox);
    fps_ = whole(kMinAnimationFps, kMaxAnimationFps, QStringLiteral(" Bilder je Sekunde"), this);
    fps_->setObjectName(QStringLiteral("Bildrate"));
    form->addRow(QStringLiteral("Bild&rate:"), fps_);
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("Format"));
    // Index 0 is read as GIF and index 1 as video, both here in the constructor and in request().
    format_->addItems({QStringLiteral("GIF-Animation (läuft überall, in Schleife)"),
                       QStringLiteral("MP4-Video (H.264, für lange oder große Animationen)")});
    form->addRow(QStringLiteral("&Format:"), format_);
    legend_ = new QCheckBox(QStringLiteral("&Legende (Name und Term jedes sichtbaren Graphen)"), this);
    blackWhite_ = new QCheckBox(QStringLiteral("&Schwarzweiß (Linienarten statt Farben)"), this);
    showValue_ = new QCheckBox(QStringLiteral("Parameter&wert in der Ecke anzeigen"), this);
    legend_->setObjectName(QStringLiteral("Legende"));
    blackWhite_->setObjectName(QStringLiteral("Schwarzweiss"));
    showValue_->setObjectName(QStringLiteral("Wert"));
    form->addRow(legend_);
    form->addRow(blackWhite_);
    form->addRow(showValue_);
    plan_ = new QLabel(this);
    plan_->setObjectName(QStringLiteral("Plan"));
    plan_->setWordWrap(true);
    plan_->setMinimumWidth(360);
    form->addRow(plan_);

    auto *buttons = new QDialogButtonBox(this);
    // The accept role closes the dialog as accepted without a further check; changed() keeps the
    // button disabled while the request has a problem.
    save_ = buttons->addButton(QStringLiteral("E&xportieren…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(buttons);

    // Zero or less means not given. The boxes then show 50 frames and 800 × 600, and the size is
    // taken from the screen. The frame number only fills its box here; slotChanged() decides
    // whether the count or the timer's step is used.
    frames_->setValue(defaults.frames > 0 ? defaults.frames : 50);
    (defaults.width > 0 ? given_ : screen_)->setChecked(true);
    width_->setValue(defaults.width > 0 ? defaults.width : 800);
    height_->setValue(defaults.height > 0 ? defaults.height : 600);
    fps_->setValue(defaults.fps);
    format_->setCurrentIndex(defaults.format == AnimationRequest::Format::Gif ? 0 : 1);
    legend_->setChecked(defaults.legend);
    blackWhite_->setChecked(defaults.blackWhite);
    showValue_->setChecked(defaults.showValue);
    slotChanged();
    connect(param_, &QComboBox::currentIndexChanged, this, &AnimationDialog::slotChanged);
    for (QDoubleSpinBox *b : {from_, to_})
        connect(b, &QDoubleSpinBox::valueChanged, this, &AnimationDialog::changed);
    for (QSpinBox *b : {frames_, width_, height_, fps_})
        connect(b, &QSpinBox::valueChanged, this, &AnimationDialog::changed);
    for (QRadioButton *b : {timerStep_, count_, screen_, given_})
        connect(b, &QRadioButton::toggled, this, &AnimationDialog::changed);
    for (QComboBox *b : {mode_, format_})
        connect(b, &QComboBox::currentIndexChanged, this, &AnimationDialog::changed);
    changed();
}

// findData() gives -1 for a slot that is not in the list, such as an unused one, and the selection
// then stays as it is. Otherwise the index change runs slotChanged() through its connection.
void AnimationDialog::selectSlot(int slot)
{
    const int at = param_->findData(slot);
    if (at >= 0)
        param_->setCurrentIndex(at);
}

// A new parameter brings its range, its timer's step and mode.
void AnimationDialog::slotChanged()
{
    const int slot = param_->currentData().toInt();
    // An empty combo box yields 0 as its data, which says nothing about a slot, so the count is
    // checked too. Without a valid slot a default ParamSlot fills the controls and the array is
    // not touched.
    const bool valid = param_->count() > 0 && isFamilySlot(slot);
    const ParamSlot p = valid ? model_.doc.params[std::size_t(slot)] : ParamSlot{};
    // Each setter below would otherwise run changed() on a mix of the old and the new parameter.
    // The blocks last to the end of the function, where changed() is called once by hand.
    const QSignalBlocker blocks[] = {QSignalBlocker(from_), QSignalBlocker(to_), QSignalBlocker(mode_),
                                     QSignalBlocker(timerStep_), QSignalBlocker(count_)};
    from_->setValue(p.paramMin);
    to_->setValue(p.paramMax);
    mode_->setCurrentIndex(p.paramTimerMode == kTimerReverse ? 1 : 0);
    // A step of zero means the timer has none, so that choice is disabled and the frame count is
    // selected. The text shows the step without its sign: -0.25 appears as 0.25, while request()
    // passes on the signed value.
    const bool hasStep = p.paramTimerStep != 0;
    timerStep_->setText(hasStep ? QStringLiteral("Schrittweite des &Timers: %1")
                                      .arg(QLocale().toString(std::fabs(p.paramTimerStep), 'g', 6))
                                : QStringLiteral("Schrittweite des &Timers (keine eingestellt)"));
    timerStep_->setEnabled(hasStep);
    (hasStep ? timerStep_ : count_)->setChecked(true);
    changed();
}

AnimationRequest AnimationDialog::request() const
{
    AnimationRequest r;
    // -1 stands for no parameter at all; changed() turns it into a message before any planning.
    r.slot = param_->count() > 0 ? param_->currentData().toInt() : -1;
    r.from = from_->value();
    r.to = to_->value();
    // Zero frames tells the planning that the count is not given and the timer's step applies.
    r.frames = count_->isChecked() ? frames_->value() : 0;
    if (isFamilySlot(r.slot))
        r.step = model_.doc.params[std::size_t(r.slot)].paramTimerStep;
    r.mode = mode_->currentIndex() == 1 ? kTimerReverse : kTimerLoop;
    r.fps = fps_->value();
    r.format = format_->currentIndex() == 0 ? AnimationRequest::Format::Gif : AnimationRequest::Format::Video;
    // With the screen size chosen, width and height keep the defaults of AnimationRequest, and the
    // disabled boxes have no influence.
    if (given_->isChecked()) {
        r.width = width_->value();
        r.height = height_->value();
    }
    r.legend = legend_->isChecked();
    r.blackWhite = blackWhite_->isChecked();
    r.showValue = showValue_->isChecked();
    return r;
}

QString AnimationDialog::planText() const
{
    return plan_->text();
}

// The checks run from the basic to the costly: a parameter must exist, then the frame settings
// must hold, and only then are the frames planned. The first problem found is the one shown. The
// planned values serve only for counting here.
void AnimationDialog::changed()
{
    frames_->setEnabled(count_->isChecked());
    width_->setEnabled(given_->isChecked());
    height_->setEnabled(given_->isChecked());
    const AnimationRequest r = request();
    std::vector<double> values;
    QString problem = r.slot < 0 ? QStringLiteral("Es gibt keinen Parameter, der laufen könnte.")
                                 : checkAnimationFrame(r);
    if (problem.isEmpty())
        problem = planAnimationFrames(r, values);
    save_->setEnabled(problem.isEmpty());
    if (!problem.isEmpty()) {
        plan_->setText(problem);
        return;
    }
    const QLocale locale;
    // The duration is the number of planned values divided by the frame rate: 50 values at 20 per
    // second show as 2.5 seconds, written in the user's locale.
    plan_->setText(QStringLiteral("%1 Bilder, %2 Sekunden")
                       .arg(values.size())
                       .arg(locale.toString(double(values.size()) / r.fps, 'f', 1)));
}

// ---------------------------------------------------------------- progress

AnimationProgress::AnimationProgress(graphform &graph, PlotModel &model, Evaluator &ev, Host &host,
                                     QWidget *parent)
    : QDialog(parent), host_(host), recorder_(std::make_unique<AnimationRecorder>(graph, model, ev))
{
    setObjectName(QStringLiteral("AnimationProgress"));
    setWindowTitle(AnimationDialog::title());
    setModal(false);
    // The window deletes itself once it is closed, so nobody may keep a pointer to it beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    label_ = new QLabel(this);
    label_->setMinimumWidth(320);
    bar_ = new QProgressBar(this);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &AnimationProgress::cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(buttons);
    // An interval of 0 fires whenever the event loop has nothing else waiting. Between two frames
    // the window can therefore repaint and react to the cancel button.
    tick_.setInterval(0);
    connect(&tick_, &QTimer::timeout, this, &AnimationProgress::step);
}

// Clears the entry if the window goes away without passing through end(). The comparison matters
// because a window whose start failed was never entered and must not remove another one.
AnimationProgress::~AnimationProgress()
{
    if (runningExport == this)
        runningExport = nullptr;
}

AnimationProgress *AnimationProgress::running()
{
    return runningExport;
}

// An empty text from begin() means success. On failure the user has been told, nothing is
// registered and the timer does not run; the caller then has to delete the object.
bool AnimationProgress::start(const AnimationRequest &request, const QString &path)
{
    path_ = path;
    const QString problem = recorder_->begin(request, path);
    if (!problem.isEmpty()) {
        host_.messageBox(problem, AnimationDialog::title(), Host::Icon::Exclamation, Host::Buttons::Ok);
        return false;
    }
    runningExport = this;
    bar_->setRange(0, recorder_->frameCount());
    bar_->setValue(0);
    label_->setText(QStringLiteral("Bild 0 von %1 …").arg(recorder_->frameCount()));
    tick_.start();
    return true;
}

int AnimationProgress::value() const
{
    return bar_->value();
}

QString AnimationProgress::text() const
{
    return label_->text();
}

void AnimationProgress::step()
{
    // end() drops the recorder, so a tick arriving after it has nothing to work on.
    if (!recorder_)
        return;
    // next() records one frame and returns a problem text, empty if all went well. end() destroys
    // the recorder, so the function must return at once.
    if (QString problem = recorder_->next(); !problem.isEmpty()) {
        end(problem);
        return;
    }
    bar_->setValue(recorder_->framesDone());
    label_->setText(QStringLiteral("Bild %1 von %2 …").arg(recorder_->framesDone()).arg(recorder_->frameCount()));
    if (recorder_->complete()) {
        tick_.stop();
        label_->setText(QStringLiteral("Die Datei wird geschrieben …"));
        // finish() runs before end() is entered and the recorder dropped. Its text is passed on
        // unchanged, empty for success.
        end(recorder_->finish());
    }
}

// end() recognises a cancel by the word "abgebrochen" in this text and shows no message box.
// Rewording it without that word would bring one up.
void AnimationProgress::cancel()
{
    end(QStringLiteral("Der Export der Animation wurde abgebrochen."));
}

// Success, failure and cancel all end here. The timer stops first, since the message box may run
// its own event loop in which ticks would go on. The entry in runningExport is cleared before the
// message, so a new export is possible from then on.
void AnimationProgress::end(const QString &message)
{
    tick_.stop();
    recorder_.reset(); // a recording not finished writes nothing
    if (runningExport == this)
        runningExport = nullptr;
    const bool cancelled = message.contains(QStringLiteral("abgebrochen"));
    if (!message.isEmpty() && !cancelled)
        host_.messageBox(message, AnimationDialog::title(), Host::Icon::Exclamation, Host::Buttons::Ok);
    // Must come before close(), which starts the deletion of this object. Listeners get an empty
    // text on success and otherwise the reason.
    emit ended(message);
    close();
}

void exportAnimationDialog(graphform &graph, PlotModel &model, Evaluator &ev, Host &host, const QString &iniPath,
                           const QString &entryName, QWidget *parent, int slot)
{
    const QString title = AnimationDialog::title();
    // Asked before the dialog opens, so the user does not fill in settings that could not be used.
    if (AnimationProgress::running()) {
        host.messageBox(QStringLiteral("Es wird schon eine Animation exportiert."), title, Host::Icon::Information,
                        Host::Buttons::Ok);
        return;
    }
    // Only the legend and black-and-white settings are taken over from the picture export; the
    // rest keeps the defaults of AnimationRequest.
    const ExportOptions picture = loadExportOptions(iniPath);
    AnimationRequest defaults;
    defaults.legend = picture.legend;
    defaults.blackWhite = picture.blackWhite;
    AnimationDialog dialog(model, defaults, parent);
    if (slot >= 0)
        dialog.selectSlot(slot);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const AnimationRequest request = dialog.request();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The pictures folder can be unknown to the system or not exist on disk; the home folder then
    // serves as the starting point.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // proposedFileName() wants a picture format, so PNG is used and its extension is exchanged
    // afterwards. Only the letters after the dot are cut: Kurve.png becomes "Kurve." and then
    // Kurve.gif.
    const ExportOptions::Format none = ExportOptions::Format::Png;
    QString name = proposedFileName(entryName, none);
    name = name.left(name.size() - extensionOf(none).size()) + animationExtension(request.format);
    const bool gif = request.format == AnimationRequest::Format::Gif;
    const std::optional<QString> chosen = host.saveFileName(
        title, gif ? QStringLiteral("GIF-Animation (*.gif)") : QStringLiteral("MP4-Video (*.mp4)"),
        QDir(folder).filePath(name));
    if (!chosen)
        return;
    QString path = *chosen;
    AnimationRequest::Format named{};
    // A missing or different extension is not replaced; the right one is appended. For a GIF
    // export, a name ending in .mp4 ends in .mp4.gif.
    if (!animationFormatForFile(path, named) || named != request.format)
        path += QLatin1Char('.') + animationExtension(request.format);
    // The question comes after the extension is settled, because the path may no longer be the one
    // picked in the file dialog. Any answer but yes gives up the export.
    if (QFileInfo::exists(path) &&
        host.messageBox(QStringLiteral("Die Datei %1 gibt es schon. Soll sie ersetzt werden?")
                            .arg(QDir::toNativeSeparators(path)),
                        title, Host::Icon::Question, Host::Buttons::YesNo) != Host::Answer::Yes)
        return;
    // Created on the heap because recording goes on after this function has returned. graph,
    // model, ev and host are passed by reference and must live until it ends.
    auto *progress = new AnimationProgress(graph, model, ev, host, parent);
    if (!progress->start(request, path)) {
        // A window that never started is never closed either, so its delete-on-close does not take
        // effect and it must be deleted by hand.
        delete progress;
        return;
    }
    progress->show();
}

} // namespace lorimund
