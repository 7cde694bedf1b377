#include "core/model/param_entry_text.h"
#include "graph/graph_fixture.h"
#include "render/animation_encoder.h"
#include "render/animation_export.h"
#include "render/painter_canvas.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>

using namespace lorimund;
using lorimund::testing::GraphFixture;

namespace {

constexpr int kSlot = 26;

// A screen of 200 x 200 pixels on -5 .. 5 with the horizontal line y = a (a = 0.5) in
// row 0 and sin(x) in row 1.
struct AnimationScene : GraphFixture {
    AnimationScene() : GraphFixture(200, 200, std::make_unique<ImageCanvas>(200, 200))
    {
        model.derived.params[kSlot].paramName = QStringLiteral("a");
        model.derived.params[kSlot].paramHandle = ev.evDefineVariable("a");
        set(0.5);
        function(0, QStringLiteral("a+0*_x"));
        function(1, QStringLiteral("sin(_x)"));
        view(-5, 5, -5, 5);
        draw();
    }
    void set(double v)
    {
        model.doc.params[kSlot].paramValue = v;
        ev.evSetVariable(model.derived.params[kSlot].paramHandle, v);
    }
    QImage screen() const { return static_cast<ImageCanvas &>(*canvas).image().copy(); }
    // The pixel row of y = value in a picture `height` pixels tall.
    static int rowOf(double value, int height) { return int((5 - value) / 10 * height); }
};

AnimationRequest request(AnimationRequest::Format format, double from, double to, int frames)
{
    AnimationRequest r;
    r.slot = kSlot;
    r.from = from;
    r.to = to;
    r.frames = frames;
    r.format = format;
    return r;
}

// Whether a column of pixels near row y has the colour of a thin anti-aliased line of rgb
// (on white or the grid).
bool colourNear(const QImage &image, int x, int y, std::uint32_t rgb)
{
    const QColor want = PainterCanvas::toColor(rgb);
    for (int dy = -2; dy <= 2; ++dy) {
        if (y + dy < 0 || y + dy >= image.height())
            continue;
        const QColor c = image.pixelColor(x, y + dy);
        if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue()) <
            150)
            return true;
    }
    return false;
}

// A GIF file read back through giflib: the frames as they are shown (each drawn over
// the one before), the screen size, the loop count and the delays.
struct GifContent {
    int width = 0, height = 0;
    bool loops = false;
    int loopCount = -1;
    std::vector<QImage> frames;
    std::vector<int> delays;
};

GifContent readGif(const QString &path)
{
    GifContent out;
    int error = 0;
    GifFileType *gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif)
        return out;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock &b = image.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
                const ExtensionBlock &data = image.ExtensionBlocks[e + 1];
                out.loops = data.ByteCount == 3 && data.Bytes[0] == 1;
                out.loopCount = data.Bytes[1] | (data.Bytes[2] << 8);
            }
        }
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        out.delays.push_back(gcb.DelayTime);
        const GifImageDesc &d = image.ImageDesc;
        const ColorMapObject *map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const GifColorType c = map->Colors[image.RasterBits[y * d.Width + x]];
                canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        out.frames.push_back(canvas.copy());
    }
    DGifCloseFile(gif, &error);
    return out;
}

// A video read back through libavformat and libavcodec: its size, rate and the number
// of frames its decoder gives.
struct VideoContent {
    int width = 0, height = 0, frames = 0;
    double fps = 0;
    QString codec;
};

VideoContent readVideo(const QString &path)
{
    VideoContent out;
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return out;
    avformat_find_stream_info(format, nullptr);
    const AVCodec *decoder = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream >= 0 && decoder) {
        const AVStream *s = format->streams[stream];
        out.width = s->codecpar->width;
        out.height = s->codecpar->height;
        out.fps = av_q2d(s->avg_frame_rate);
        out.codec = QString::fromUtf8(avcodec_get_name(s->codecpar->codec_id));
        AVCodecContext *context = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(context, s->codecpar);
        avcodec_open2(context, decoder, nullptr);
        AVPacket *packet = av_packet_alloc();
        AVFrame *frame = av_frame_alloc();
        const auto drain = [&] {
            while (avcodec_receive_frame(context, frame) == 0)
                ++out.frames;
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == stream && avcodec_send_packet(context, packet) == 0)
                drain();
            av_packet_unref(packet);
        }
        avcodec_send_packet(context, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
    avformat_close_input(&format);
    return out;
}

int maxChannelError(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

// A short GIF of a known scene: size as on screen, the frames of the plan, a loop for
// ever at 25 frames per second, the line y = a where the frame's value puts it in the
// first and the last frame; the screen and the parameter are as they were.
TEST(AnimationExport, GifFramesLoopAndPixels)
{
    AnimationScene g;
    const QImage before = g.screen();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("film.gif"));
    const AnimationRequest r = request(AnimationRequest::Format::Gif, -2, 2, 5);
    const QString problem = exportAnimation(*g.graph, g.model, g.ev, r, path);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(g.model.doc.params[kSlot].paramValue, 0.5);
    EXPECT_EQ(g.screen(), before) << "the screen does not show the recording";

    const GifContent gif = readGif(path);
    EXPECT_EQ(gif.width, 200);
    EXPECT_EQ(gif.height, 200);
    ASSERT_EQ(gif.frames.size(), 5u);
    EXPECT_TRUE(gif.loops);
    EXPECT_EQ(gif.loopCount, 0) << "for ever";
    for (int d : gif.delays)
        EXPECT_EQ(d, 4) << "hundredths of a second at 25 per second";

    const std::uint32_t line = g.colourOf(0);
    const QImage &first = gif.frames.front(), &last = gif.frames.back();
    EXPECT_TRUE(colourNear(first, 155, AnimationScene::rowOf(-2, 200), line)) << "a = -2 in the first frame";
    EXPECT_FALSE(colourNear(first, 155, AnimationScene::rowOf(2, 200), line));
    EXPECT_TRUE(colourNear(last, 155, AnimationScene::rowOf(2, 200), line)) << "a = 2 in the last frame";
    EXPECT_FALSE(colourNear(last, 155, AnimationScene::rowOf(-2, 200), line));

    // The palette keeps what was drawn: every frame as the recorder draws it (with the
    // labels' anti-aliasing more than 256 colours), white exactly white (no dithering),
    // the rest close.
    AnimationRecorder recorder(*g.graph, g.model, g.ev);
    ASSERT_TRUE(recorder.begin(r, dir.filePath(QStringLiteral("unused.gif"))).isEmpty());
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage drawn = recorder.drawFrame(-2 + double(i));
        EXPECT_LE(maxChannelError(drawn, gif.frames[i]), 24);
        int whiteLost = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                whiteLost +=
                    (drawn.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF && (gif.frames[i].pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(whiteLost, 0);
    }
}

// A frame with far more than 256 colours: its frequent colours stay exact, white stays
// white, the rare shades come close.
TEST(AnimationExport, GifPaletteOfManyColours)
{
    QImage frame(256, 64, QImage::Format_RGB32);
    frame.fill(Qt::white);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 256; ++x)
            frame.setPixel(x, y, qRgb(x, (x * 7 + y * 13) % 256, y * 8)); // 8192 colours
    for (int x = 0; x < 256; ++x)
        frame.setPixel(x, 40, qRgb(200, 0, 0)); // a curve's colour, frequent
    const auto encoder = makeGifEncoder();
    ASSERT_TRUE(encoder->begin(256, 64, 10).isEmpty());
    ASSERT_TRUE(encoder->add(frame).isEmpty());
    QByteArray bytes;
    ASSERT_TRUE(encoder->finish(bytes).isEmpty());
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("many.gif")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const GifContent gif = readGif(file.fileName());
    ASSERT_EQ(gif.frames.size(), 1u);
    const QImage &back = gif.frames[0];
    EXPECT_EQ(back.pixel(10, 40) & 0xFFFFFF, 0xC80000u);
    EXPECT_EQ(back.pixel(10, 60) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_LE(maxChannelError(frame, back), 48) << "the gradient's shades by their nearest entry";
    EXPECT_EQ(gif.delays[0], 10);
}

// A video of the same scene read back through the libraries' own reader: H.264 in MP4,
// the frame count, the size (odd sides made even) and the rate.
TEST(AnimationExport, VideoFramesAndSize)
{
    ASSERT_TRUE(videoEncoderAvailable());
    AnimationScene g;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("film.mp4"));
    AnimationRequest r = request(AnimationRequest::Format::Video, 0, 2, 0);
    r.step = 0.1;
    r.mode = kTimerReverse; // there and back: 40 frames
    r.width = 321;
    r.height = 240;
    r.showValue = true;
    const QString problem = exportAnimation(*g.graph, g.model, g.ev, r, path);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const VideoContent video = readVideo(path);
    EXPECT_EQ(video.codec, QStringLiteral("h264"));
    EXPECT_EQ(video.width, 320);
    EXPECT_EQ(video.height, 240);
    EXPECT_EQ(video.frames, 40);
    EXPECT_DOUBLE_EQ(video.fps, 25);
}

// Given up half-way, or refused at the start: no file, no temporary file beside it; an
// existing file of that name stays as it was.
TEST(AnimationExport, CancelledOrRefusedLeavesNoFile)
{
    AnimationScene g;
    QTemporaryDir dir;
    for (const AnimationRequest::Format format : {AnimationRequest::Format::Gif, AnimationRequest::Format::Video}) {
        SCOPED_TRACE(int(format));
        const QString path = dir.filePath(QStringLiteral("film.") + animationExtension(format));
        const QString message = exportAnimation(*g.graph, g.model, g.ev, request(format, 0, 1, 10), path,
                                                [](int done, int) { return done < 3; });
        EXPECT_TRUE(message.contains(QStringLiteral("abgebrochen"))) << message.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    const QString kept = dir.filePath(QStringLiteral("alt.gif"));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    {
        AnimationRecorder recorder(*g.graph, g.model, g.ev);
        ASSERT_TRUE(recorder.begin(request(AnimationRequest::Format::Gif, 0, 1, 10), kept).isEmpty());
        ASSERT_TRUE(recorder.next().isEmpty());
    } // closed without finish
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("alt"));

    const struct {
        const char *what;
        AnimationRequest request;
        QString path;
        const char *message;
    } refused[] = {
        {"no frame", request(AnimationRequest::Format::Gif, 0, 1, -1), dir.filePath(QStringLiteral("a.gif")),
         "mindestens ein Bild"},
        {"too many frames", request(AnimationRequest::Format::Gif, 0, 1, 2001), dir.filePath(QStringLiteral("a.gif")),
         "höchstens 2000"},
        {"too large",
         [] {
             AnimationRequest r = request(AnimationRequest::Format::Gif, 0, 1, 3);
             r.width = 5000;
             r.height = 100;
             return r;
         }(),
         dir.filePath(QStringLiteral("a.gif")), "4096"},
        {"no such folder", request(AnimationRequest::Format::Gif, 0, 1, 3), dir.filePath(QStringLiteral("fehlt/a.gif")),
         "Ordner"},
        {"a free slot",
         [] {
             AnimationRequest r = request(AnimationRequest::Format::Gif, 0, 1, 3);
             r.slot = 3;
             return r;
         }(),
         dir.filePath(QStringLiteral("a.gif")), "nicht belegt"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        const QString message = exportAnimation(*g.graph, g.model, g.ev, c.request, c.path);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
        EXPECT_FALSE(QFile::exists(c.path));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("alt.gif")});
}
