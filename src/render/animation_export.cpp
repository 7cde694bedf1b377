/*
 * Records an animation by setting one parameter to a series of values, drawing the graph offscreen
 * for each and passing the images to a GIF or video encoder. begin() checks the request, fixes the
 * layout, notes the parameters' start values and creates the encoder; next() draws and encodes one
 * frame until complete() holds; finish() writes the encoder's bytes to the target. The model and
 * the evaluator are shared with the rest of the program, so drawFrame() changes their values for
 * the drawing alone and then puts them back. exportAnimation() runs the whole sequence in one
 * call.
 */
#include "render/animation_export.h"

#include "core/collection/collection_file.h"
#include "core/export/picture.h"
#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "evaluator/evaluator.h"
#include "render/animation_encoder.h"
#include "render/picture_export.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace lorimund {

AnimationRecorder::AnimationRecorder(graphform &graph, PlotModel &model, Evaluator &ev)
    : graph_(graph), model_(model), ev_(ev)
{
}

// Uses the graph, which must therefore outlive the recorder.
AnimationRecorder::~AnimationRecorder()
{
    // The screen's mapping was left at the frames' size: back to the window's.
    if (drawn_)
        graph_.refresh();
}

QString AnimationRecorder::begin(const AnimationRequest &request, const QString &path)
{
    request_ = request;
    path_ = path;
    // With no values and done_ at 0, complete() is true, so next() refuses to run until the
    // planning has filled values_.
    values_.clear();
    done_ = 0;
    // The slot is tested first, because it serves as an index right after.
    if (!isFamilySlot(request.slot) || !model_.derived.params[std::size_t(request.slot)].inUse())
        return QStringLiteral("Der Parameter der Animation ist nicht belegt.");
    if (QString problem = checkAnimationFrame(request); !problem.isEmpty())
        return problem;
    if (QString problem = planAnimationFrames(request, values_); !problem.isEmpty())
        return problem;

    // Starts from fresh options, so nothing remains of an earlier begin(). Without a requested
    // width the size stays at the default of ExportOptions.
    options_ = ExportOptions{};
    options_.dpi = int(PictureLayout::kPixelsPerInch);
    options_.legend = request.legend;
    options_.blackWhite = request.blackWhite;
    if (request.width > 0) {
        options_.size = ExportOptions::Size::Pixels;
        options_.widthPixels = request.width;
        options_.heightPixels = request.height;
    }
    if (QString problem = pictureLayout(graph_, model_, options_, layout_); !problem.isEmpty())
        return problem;
    int width = layout_.imageWidth(options_.dpi), height = layout_.imageHeight(options_.dpi);
    // The sides may come from the layout and not from the request, so the limit is tested on the
    // real ones; checkAnimationFrame() supplies the wording.
    if (width > kMaxAnimationSide || height > kMaxAnimationSide)
        return checkAnimationFrame(AnimationRequest{.width = width, .height = height});
    // Video frames have even sides (the colour planes are halved); the odd last column
    // or row is left out.
    if (request.format == AnimationRequest::Format::Video) {
        // Clears the lowest bit: 641 becomes 640, and 640 stays.
        width &= ~1;
        height &= ~1;
    }
    // The size the encoder gets. drawFrame() still draws at the layout's full size and cuts down
    // to this.
    size_ = QSize(width, height);

    // The target is examined before any frame is drawn, so that a wrong folder is reported at once
    // and not after a long recording.
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("Den Ordner %1 gibt es nicht.").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isWritable() || (target.exists() && !target.isWritable()))
        return QStringLiteral("Die Datei %1 kann nicht geschrieben werden: keine Schreibrechte im Ordner %2.")
            .arg(target.fileName(), QDir::toNativeSeparators(folder.filePath()));

    startValues_.assign(std::size_t(kSlotCount), 0);
    for (int i = 0; i < kSlotCount; ++i)
        startValues_[std::size_t(i)] = model_.doc.params[std::size_t(i)].paramValue;
    encoder_ = request.format == AnimationRequest::Format::Gif ? makeGifEncoder() : makeVideoEncoder();
    return encoder_->begin(width, height, request.fps);
}

// Relies on the request, layout and start values from begin(), but leaves encoder_ and done_
// alone, so a preview does not advance the recording.
QImage AnimationRecorder::drawFrame(double value)
{
    auto &params = model_.doc.params;
    const auto &variables = model_.derived.params;
    // The values of the moment (a running timer may move them between frames) are put
    // back after the frame; the frame has those of the start and its own value.
    std::vector<double> now(static_cast<std::size_t>(kSlotCount));
    // Writes a value to the model and, for a slot in use, to the evaluator's variable too, so that
    // the two stay in step.
    const auto set = [this, &params, &variables](int i, double v) {
        params[std::size_t(i)].paramValue = v;
        if (variables[std::size_t(i)].inUse())
            ev_.evSetVariable(variables[std::size_t(i)].paramHandle, v);
    };
    // This loop also resets the recorded slot to its start value, so the frame's own value has to
    // be set after it.
    for (int i = 0; i < kSlotCount; ++i) {
        now[std::size_t(i)] = params[std::size_t(i)].paramValue;
        if (!startValues_.empty())
            set(i, startValues_[std::size_t(i)]);
    }
    set(request_.slot, value);

    QImage image(layout_.imageWidth(options_.dpi), layout_.imageHeight(options_.dpi), QImage::Format_RGB32);
    // A new QImage has undefined contents.
    image.fill(Qt::white);
    {
        // The braces end the canvas's life before the QPainter below opens the same image.
        DeviceCanvas canvas(image, layout_.width, layout_.height, 1);
        drawPicture(canvas, graph_, model_, options_, layout_, false);
        canvas.finish();
    }
    drawn_ = true;
    for (int i = 0; i < kSlotCount; ++i)
        set(i, now[std::size_t(i)]);

    if (request_.showValue) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font(QStringLiteral("Arial"));
        // One thirtieth of the height within limits: 480 gives 16 pixels, 300 is raised from 10 to
        // 13, and 2000 is lowered from 66 to 48.
        font.setPixelSize(std::clamp(image.height() / 30, 13, 48));
        p.setFont(font);
        const QString text = animationValueLabel(variables[std::size_t(request_.slot)].paramName, value);
        const QFontMetrics metrics(font);
        const int pad = font.pixelSize() / 3 + 2;
        const QRect box(pad, pad, metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + pad);
        p.fillRect(box, Qt::white);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, text);
    }
    // Cuts off the odd column or row of a video frame, keeping the top left corner. size_ is empty
    // as long as no begin() has got as far as the layout.
    if (image.size() != size_ && !size_.isEmpty())
        image = image.copy(QRect(QPoint(0, 0), size_));
    return image;
}

QString AnimationRecorder::next()
{
    if (!encoder_ || complete())
        return QStringLiteral("Die Animation ist nicht begonnen.");
    const QImage frame = drawFrame(values_[std::size_t(done_)]);
    if (QString problem = encoder_->add(frame); !problem.isEmpty())
        return problem;
    // Counted after the encoder has accepted the frame, so framesDone() does not include a failed
    // one.
    ++done_;
    return {};
}

QString AnimationRecorder::finish()
{
    if (!encoder_ || !complete())
        return QStringLiteral("Die Animation ist nicht vollständig.");
    QByteArray bytes;
    QString problem = encoder_->finish(bytes);
    // Released on success and on failure, so a second finish() is refused and the encoder's
    // resources are gone before the target is written.
    encoder_.reset();
    if (!problem.isEmpty())
        return problem;
    if (const QString error = writeFileAtomically(path_, bytes); !error.isEmpty())
        return QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2")
            .arg(QFileInfo(path_).fileName(), error);
    return {};
}

QString exportAnimation(graphform &graph, PlotModel &model, Evaluator &ev, const AnimationRequest &request,
                        const QString &path, const std::function<bool(int, int)> &progress)
{
    // Each early return destroys the recorder, which drops the encoder and refreshes the graph if
    // a frame was drawn.
    AnimationRecorder recorder(graph, model, ev);
    if (QString problem = recorder.begin(request, path); !problem.isEmpty())
        return problem;
    while (!recorder.complete()) {
        if (QString problem = recorder.next(); !problem.isEmpty())
            return problem;
        // Also asked after the last frame, so a finished recording can still be given up before
        // finish() writes it.
        if (progress && !progress(recorder.framesDone(), recorder.frameCount()))
            return QStringLiteral("Der Export der Animation wurde abgebrochen.");
    }
    return recorder.finish();
}

} // namespace lorimund
