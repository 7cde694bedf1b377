/*
 * Encodes equally sized frames as a looping GIF or an H.264 video in MP4; both classes follow the
 * order begin, add per frame, finish, and answer with a message that is empty on success. On the
 * GIF side add() finds the rectangle that changed, builds a palette for it, turns its pixels into
 * indices and lets giflib append the result to a byte array. On the video side add() converts the
 * frame to YUV, and the packets that come out of the codec go through the MP4 muxer into a
 * temporary file, which finish() reads back. The state carried between frames is the previous
 * image and a frame counter for the GIF, and the next time stamp and the FFmpeg contexts for the
 * video.
 */
#include "render/animation_encoder.h"

#include <QFile>
#include <QTemporaryFile>

#include <gif_lib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lorimund {

// ---------------------------------------------------------------- GIF

namespace {

constexpr int kPaletteSize = 256;
// Of a frame with more colours than the palette holds, this many of the most frequent
// are kept exactly; the rest of the palette is a median cut of the rarer colours.
constexpr int kExactColours = 192;

// A colour as 0xRRGGBB without alpha, and the number of pixels that have it, which serves as its
// weight in the median cut.
struct ColourCount {
    std::uint32_t rgb;
    std::uint64_t count;
};

// c is 0 for red, 1 for green, 2 for blue: channel(0x336699, 1) shifts by 8 and gives 0x66.
int channel(std::uint32_t rgb, int c)
{
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

// Median cut of colours into at most `boxes` weighted mean colours.
std::vector<std::uint32_t> medianCut(std::vector<ColourCount> colours, int boxes)
{
    // A half-open range of colours. The boxes always partition the vector, and a split sorts
    // within its own range, so the bounds of the other boxes stay valid.
    struct Box {
        std::size_t begin, end;
    };
    std::vector<Box> list{{0, colours.size()}};
    // Returns the largest extent of the box over the three channels and sets widest to that
    // channel; on a tie the earlier channel stays. Since best starts at -1, widest is set even
    // when all the colours are equal.
    const auto spread = [&colours](const Box &b, int &widest) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, channel(colours[i].rgb, c));
                hi = std::max(hi, channel(colours[i].rgb, c));
            }
            if (hi - lo > best) {
                best = hi - lo;
                widest = c;
            }
        }
        return best;
    };
    while (int(list.size()) < boxes) {
        // With pickSpread starting at 0 and a strict comparison, a box that cannot be divided is
        // not picked. If none is left, pick stays -1 and the result has fewer than `boxes`
        // colours.
        int pick = -1, pickChannel = 0, pickSpread = 0;
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (list[k].end - list[k].begin < 2)
                continue;
            int c = 0;
            const int s = spread(list[k], c);
            if (s > pickSpread) {
                pick = int(k);
                pickSpread = s;
                pickChannel = c;
            }
        }
        if (pick < 0)
            break;
        Box &b = list[std::size_t(pick)];
        std::sort(colours.begin() + std::ptrdiff_t(b.begin), colours.begin() + std::ptrdiff_t(b.end),
                  [pickChannel](const ColourCount &x, const ColourCount &y) {
                      return channel(x.rgb, pickChannel) < channel(y.rgb, pickChannel);
                  });
        // The cut is at the median of the pixels, not of the colours: counts 5, 1, 1, 1 add up to
        // 8, and 2 * 5 >= 8 already holds after the first colour, which gets a box of its own. The
        // loop stops one short of the end, so with counts 1, 1, 1, 5 the last colour is still left
        // for the upper box and neither half is empty.
        std::uint64_t total = 0;
        for (std::size_t i = b.begin; i < b.end; ++i)
            total += colours[i].count;
        std::uint64_t half = 0;
        std::size_t cut = b.begin + 1;
        for (std::size_t i = b.begin; i < b.end - 1; ++i) {
            half += colours[i].count;
            cut = i + 1;
            if (2 * half >= total)
                break;
        }
        // The lower half is shortened before push_back, which may move the list's storage and
        // leave the reference b dangling.
        const Box upper{cut, b.end};
        b.end = cut;
        list.push_back(upper);
    }
    std::vector<std::uint32_t> out;
    for (const Box &b : list) {
        double sum[3] = {0, 0, 0};
        double weight = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += double(channel(colours[i].rgb, c)) * double(colours[i].count);
            weight += double(colours[i].count);
        }
        // This is the case of empty input: the single starting box has no colours, and the result
        // is empty instead of a division by zero.
        if (weight <= 0)
            continue;
        std::uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c)
            rgb = (rgb << 8) | std::uint32_t(std::clamp(int(std::lround(sum[c] / weight)), 0, 255));
        out.push_back(rgb);
    }
    return out;
}

// The palette of a region of a frame and the index of each of its colours.
struct Palette {
    // The position in colours is the index written to the GIF. The map starts with the palette's
    // own colours and also takes in the shades that lookUp() has matched.
    std::vector<std::uint32_t> colours;
    std::unordered_map<std::uint32_t, std::uint8_t> index;

    // Needs a palette with at least one colour. The match is remembered, so the linear search runs
    // once per shade and not once per pixel.
    std::uint8_t lookUp(std::uint32_t rgb)
    {
        if (const auto at = index.find(rgb); at != index.end())
            return at->second;
        // A rare shade: the nearest entry, by squared distance weighted as the eye sees.
        int best = 0;
        long bestDistance = -1;
        for (std::size_t k = 0; k < colours.size(); ++k) {
            const long dr = channel(rgb, 0) - channel(colours[k], 0);
            const long dg = channel(rgb, 1) - channel(colours[k], 1);
            const long db = channel(rgb, 2) - channel(colours[k], 2);
            // A difference of 10 costs 300 in red, 400 in green and 200 in blue, so a deviation in
            // green is avoided first. On equal distances the lower index, found first, stays.
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = int(k);
            }
        }
        index.emplace(rgb, std::uint8_t(best));
        return std::uint8_t(best);
    }
};

// Counts the region's colours, sorts them by frequency and keeps them all if they fit. Otherwise,
// with 1000 colours for example, the first 192 are taken as they are and the other 808 are reduced
// to at most 64 means. The palette never exceeds 256 entries, which is what lets an index fit in 8
// bits.
Palette paletteOf(const QImage &frame, const QRect &region)
{
    std::unordered_map<std::uint32_t, std::uint64_t> counts;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        // Runs of one colour (the white background, a horizontal line) are counted at once.
        int x = region.left();
        while (x <= region.right()) {
            // The top byte of a Format_RGB32 pixel carries no colour; masked out, it cannot make
            // two equal colours look different.
            const QRgb c = line[x] & 0xFFFFFF;
            int end = x + 1;
            while (end <= region.right() && (line[end] & 0xFFFFFF) == c)
                ++end;
            counts[c] += std::uint64_t(end - x);
            x = end;
        }
    }
    std::vector<ColourCount> sorted;
    sorted.reserve(counts.size());
    for (const auto &[rgb, n] : counts)
        sorted.push_back({rgb, n});
    // Equal counts are ordered by colour value, because the order of the hash map is unspecified
    // and would otherwise decide which colours are kept exactly.
    std::sort(sorted.begin(), sorted.end(), [](const ColourCount &a, const ColourCount &b) {
        return a.count != b.count ? a.count > b.count : a.rgb < b.rgb;
    });
    Palette p;
    if (sorted.size() <= std::size_t(kPaletteSize)) {
        for (const ColourCount &c : sorted)
            p.colours.push_back(c.rgb);
    } else {
        for (int k = 0; k < kExactColours; ++k)
            p.colours.push_back(sorted[std::size_t(k)].rgb);
        std::vector<ColourCount> rest(sorted.begin() + kExactColours, sorted.end());
        for (std::uint32_t rgb : medianCut(std::move(rest), kPaletteSize - kExactColours))
            p.colours.push_back(rgb);
    }
    for (std::size_t k = 0; k < p.colours.size(); ++k)
        p.index.emplace(p.colours[k], std::uint8_t(k)); // the first (most frequent) of equal colours wins
    return p;
}

// The output callback of giflib. UserData is the byte array handed to EGifOpen(), and returning
// the full length reports the write as complete.
int gifWrite(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// Writes each frame as an image block on top of the ones before it. gif_ is set from begin() to
// finish() and tells the other methods whether a file is open.
class GifEncoder final : public FrameEncoder {
public:
    // Closes a recording that was given up; after finish() gif_ is null. Closing may still write
    // through gifWrite(), which works because bytes_ outlives the destructor's body.
    ~GifEncoder() override
    {
        if (gif_)
            EGifCloseFile(gif_, nullptr);
    }

    QString begin(int width, int height, int fps) override
    {
        width_ = width;
        height_ = height;
        // Keeps the division by fps_ in the delay calculation away from zero.
        fps_ = std::max(1, fps);
        int error = 0;
        gif_ = EGifOpen(&bytes_, gifWrite, &error);
        if (!gif_)
            return failure(error);
        // Selects GIF89a, the version that has the extension blocks used below. It must come
        // before the screen descriptor, since that call writes the header.
        EGifSetGifVersion(gif_, true);
        if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) == GIF_ERROR)
            return failure(gif_->Error);
        // Loops for ever: the application extension NETSCAPE2.0 with a count of 0.
        static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType loop[] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, sizeof netscape, netscape) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, sizeof loop, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR)
            return failure(gif_->Error);
        return {};
    }

    QString add(const QImage &input) override
    {
        if (!gif_)
            return QStringLiteral("Die GIF-Datei wurde nicht begonnen.");
        const QImage frame =
            input.format() == QImage::Format_RGB32 ? input : input.convertToFormat(QImage::Format_RGB32);
        if (frame.width() != width_ || frame.height() != height_)
            return QStringLiteral("Ein Bild der Animation hat eine andere Größe als das erste.");
        const QRect region = changedRegion(frame);
        Palette palette = paletteOf(frame, region);
        // A GIF colour table has a power of two as its size: 5 colours need 3 bits and a table of
        // 8, and a single colour still gets a table of 2.
        int bits = 1;
        while ((1 << bits) < int(palette.colours.size()))
            ++bits;
        ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
        if (!map)
            return QStringLiteral("Kein Speicher für die Farbtabelle der GIF-Datei.");
        for (std::size_t k = 0; k < palette.colours.size(); ++k)
            map->Colors[k] = GifColorType{GifByteType(channel(palette.colours[k], 0)),
                                          GifByteType(channel(palette.colours[k], 1)),
                                          GifByteType(channel(palette.colours[k], 2))};
        // The delay in hundredths of a second, rounded so that the sum keeps the rate.
        const int delay = int(std::lround((frameCount_ + 1) * 100.0 / fps_) - std::lround(frameCount_ * 100.0 / fps_));
        GraphicsControlBlock gcb{};
        // The picture so far stays on the canvas, which is what allows a frame to hold the changed
        // rectangle alone.
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        // At 30 frames per second the delays run 3, 4, 3 and add up to 10 hundredths for three
        // frames; a fixed delay of 3 would play too fast.
        gcb.DelayTime = delay;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType control[4];
        EGifGCBToExtension(&gcb, control);
        bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_ERROR &&
                  EGifPutImageDesc(gif_, region.left(), region.top(), region.width(), region.height(), false, map) !=
                      GIF_ERROR;
        // giflib makes its own copy of the map for the image, so this one is freed here, on
        // success and on failure alike.
        GifFreeMapObject(map);
        std::vector<GifPixelType> line(std::size_t(region.width()));
        for (int y = region.top(); ok && y <= region.bottom(); ++y) {
            const auto *pixels = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            // Runs of one colour look it up once.
            std::uint32_t last = pixels[region.left()] & 0xFFFFFF;
            GifPixelType index = palette.lookUp(last);
            for (int x = region.left(); x <= region.right(); ++x) {
                const std::uint32_t rgb = pixels[x] & 0xFFFFFF;
                if (rgb != last) {
                    last = rgb;
                    index = palette.lookUp(rgb);
                }
                line[std::size_t(x - region.left())] = index;
            }
            ok = EGifPutLine(gif_, line.data(), region.width()) != GIF_ERROR;
        }
        if (!ok)
            return failure(gif_->Error);
        // Remembered once the frame is written in full, so the next comparison is against what the
        // file really shows. QImage shares its pixels, so no copy is made here.
        previous_ = frame;
        ++frameCount_;
        return {};
    }

    // Closing writes the end of the GIF into bytes_, so the bytes are handed over after it, and on
    // success only.
    QString finish(QByteArray &bytes) override
    {
        if (!gif_)
            return QStringLiteral("Die GIF-Datei wurde nicht begonnen.");
        int error = 0;
        const int result = EGifCloseFile(gif_, &error);
        // Cleared before the result is examined: the destructor must not close the handle a second
        // time after an error.
        gif_ = nullptr;
        if (result == GIF_ERROR)
            return failure(error);
        bytes = std::move(bytes_);
        return {};
    }

private:
    static QString failure(int error)
    {
        // GifErrorString() gives null for a code it does not know; the number is shown then.
        const char *text = GifErrorString(error);
        return QStringLiteral("Die GIF-Datei konnte nicht erzeugt werden: %1")
            .arg(text ? QString::fromUtf8(text) : QString::number(error));
    }

    // The bounding box of the pixels that differ from the previous frame; all of the first
    // frame; one pixel when nothing changed (a frame must still be there for its time).
    QRect changedRegion(const QImage &frame) const
    {
        if (previous_.isNull())
            return frame.rect();
        // The box starts inside out, so the first differing row sets all four sides. Differences
        // at (3, 2) and (7, 5) give left 3, right 7, top 2, bottom 5, a region of 5 by 4 pixels;
        // if right is still -1 at the end, no pixel differed.
        int left = width_, right = -1, top = height_, bottom = -1;
        for (int y = 0; y < height_; ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(previous_.constScanLine(y));
            int x = 0;
            while (x < width_ && ((a[x] ^ b[x]) & 0xFFFFFF) == 0)
                ++x;
            if (x == width_)
                continue;
            int r = width_ - 1;
            // Needs no bounds check: the pixel at x differs, so the loop stops there at the
            // latest.
            while (((a[r] ^ b[r]) & 0xFFFFFF) == 0)
                --r;
            left = std::min(left, x);
            right = std::max(right, r);
            top = std::min(top, y);
            bottom = y;
        }
        if (right < 0)
            return QRect(0, 0, 1, 1);
        // This QRect constructor takes both corners as inside the rectangle, matching the <= loops
        // over the region.
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }

    GifFileType *gif_ = nullptr;
    QByteArray bytes_;
    // Null until the first frame has been written, which makes changedRegion() return the whole
    // frame.
    QImage previous_;
    int width_ = 0, height_ = 0, fps_ = 25;
    int frameCount_ = 0;
};

} // namespace

std::unique_ptr<FrameEncoder> makeGifEncoder()
{
    return std::make_unique<GifEncoder>();
}

// ---------------------------------------------------------------- video

namespace {

// Prefers libx264 by name and otherwise takes whichever H.264 encoder libavcodec offers; null if
// there is none.
const AVCodec *h264Encoder()
{
    if (const AVCodec *codec = avcodec_find_encoder_by_name("libx264"))
        return codec;
    return avcodec_find_encoder(AV_CODEC_ID_H264);
}

QString avText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromUtf8(text);
}

// Runs each frame through scaler, codec and muxer. begin() sets these up step by step and may stop
// halfway; scale_ comes last, so add() can test it to know that the setup went through.
class VideoEncoder final : public FrameEncoder {
public:
    // The destructor's body runs before temp_ is destroyed, so the muxer's handle is closed by the
    // time the temporary file is removed.
    ~VideoEncoder() override { release(); }

    QString begin(int width, int height, int fps) override
    {
        // YUV 4:2:0 stores one pair of colour samples for each 2 by 2 block of pixels.
        if (width % 2 || height % 2)
            return QStringLiteral("Ein Video braucht eine gerade Breite und Höhe.");
        // Errors come back as codes and are told in German; the libraries' own lines stay
        // off the terminal (an export from the command line writes nothing but its file).
        av_log_set_level(AV_LOG_QUIET);
        const AVCodec *codec = h264Encoder();
        if (!codec)
            return QStringLiteral("Diese Installation kann keine H.264-Videos erzeugen.");
        // The muxer writes into a file of its own; its bytes are taken once it is complete.
        if (!temp_.open())
            return QStringLiteral("Die temporäre Videodatei kann nicht angelegt werden: %1").arg(temp_.errorString());
        // Closing keeps the file and its name; the muxer opens it by path further down.
        temp_.close();
        const QByteArray path = QFile::encodeName(temp_.fileName());
        int error = avformat_alloc_output_context2(&format_, nullptr, "mp4", path.constData());
        if (error < 0 || !format_)
            return failure(error);
        stream_ = avformat_new_stream(format_, nullptr);
        codec_ = avcodec_alloc_context3(codec);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!stream_ || !codec_ || !frame_ || !packet_)
            return failure(AVERROR(ENOMEM));
        codec_->width = width;
        codec_->height = height;
        codec_->pix_fmt = AV_PIX_FMT_YUV420P;
        // Time is counted in frames: with a base of 1/fps, time stamp n means n / fps seconds.
        codec_->time_base = AVRational{1, fps};
        codec_->framerate = AVRational{fps, 1};
        // A key frame at least every two seconds, 50 frames at 25 per second, bounds how far a
        // player must decode after a jump.
        codec_->gop_size = 2 * fps;
        // These tags describe what swscale produces by default, the BT.601 matrix in limited
        // range. If tags and conversion disagreed, players would show shifted colours.
        codec_->colorspace = AVCOL_SPC_SMPTE170M;
        codec_->color_primaries = AVCOL_PRI_SMPTE170M;
        codec_->color_trc = AVCOL_TRC_SMPTE170M;
        codec_->color_range = AVCOL_RANGE_MPEG;
        // MP4 keeps the codec's parameter sets in its header and not in the stream. The flag has
        // an effect only if set before avcodec_open2().
        if (format_->oformat->flags & AVFMT_GLOBALHEADER)
            codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // Flat colours and thin lines: the preset for drawn pictures and a quality that
        // keeps one-pixel lines.
        av_opt_set(codec_->priv_data, "preset", "medium", 0);
        // The results are not looked at: an encoder that lacks one of these options runs without
        // it.
        av_opt_set(codec_->priv_data, "tune", "animation", 0);
        av_opt_set(codec_->priv_data, "crf", "20", 0);
        if ((error = avcodec_open2(codec_, codec, nullptr)) < 0)
            return failure(error);
        // Must follow avcodec_open2(), which creates the header data that is copied here.
        if ((error = avcodec_parameters_from_context(stream_->codecpar, codec_)) < 0)
            return failure(error);
        // This is a wish: avformat_write_header() may choose another time base for the stream,
        // which is why send() converts the time stamps.
        stream_->time_base = codec_->time_base;
        stream_->avg_frame_rate = codec_->framerate;
        if ((error = avio_open(&format_->pb, path.constData(), AVIO_FLAG_WRITE)) < 0)
            return failure(error);
        AVDictionary *options = nullptr;
        av_dict_set(&options, "movflags", "+faststart", 0);
        error = avformat_write_header(format_, &options);
        // The dictionary now holds the options the muxer did not use, and it belongs to the caller
        // whether or not the header was written.
        av_dict_free(&options);
        if (error < 0)
            return failure(error);
        frame_->format = codec_->pix_fmt;
        frame_->width = width;
        frame_->height = height;
        // The buffer is sized from the format, width and height set just above.
        if ((error = av_frame_get_buffer(frame_, 0)) < 0)
            return failure(error);
        // On a little-endian machine a QRgb lies in memory as blue, green, red, alpha, hence BGRA.
        // Source and target sizes are equal, so the luma plane keeps its resolution and only the
        // colour planes shrink.
        scale_ = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                                SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        if (!scale_)
            return QStringLiteral("Die Farbumrechnung des Videos kann nicht eingerichtet werden.");
        return {};
    }

    QString add(const QImage &input) override
    {
        if (!scale_)
            return QStringLiteral("Das Video wurde nicht begonnen.");
        const QImage image =
            input.format() == QImage::Format_RGB32 ? input : input.convertToFormat(QImage::Format_RGB32);
        if (image.width() != codec_->width || image.height() != codec_->height)
            return QStringLiteral("Ein Bild der Animation hat eine andere Größe als das erste.");
        // The codec may still hold a reference to the buffer of an earlier frame; in that case
        // this gives frame_ a new one, so the picture waiting there is not overwritten.
        int error = av_frame_make_writable(frame_);
        if (error < 0)
            return failure(error);
        const uint8_t *source[] = {image.constBits()};
        const int stride[] = {int(image.bytesPerLine())};
        sws_scale(scale_, source, stride, 0, image.height(), frame_->data, frame_->linesize);
        frame_->pts = next_++;
        return send(frame_);
    }

    QString finish(QByteArray &bytes) override
    {
        if (!format_ || !format_->pb)
            return QStringLiteral("Das Video wurde nicht begonnen.");
        // A null frame tells the codec that no more are coming and brings out the packets it held
        // back. They must be in the file before the trailer, which completes the index.
        QString problem = send(nullptr);
        if (problem.isEmpty()) {
            if (const int error = av_write_trailer(format_); error < 0)
                problem = failure(error);
        }
        // Closed even after an error, and before the file is read, since the last buffered bytes
        // are written here. avio_closep() also nulls pb, so release() does not close it again.
        const int closed = avio_closep(&format_->pb);
        if (problem.isEmpty() && closed < 0)
            problem = failure(closed);
        if (!problem.isEmpty())
            return problem;
        QFile file(temp_.fileName());
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("Die temporäre Videodatei kann nicht gelesen werden: %1").arg(file.errorString());
        bytes = file.readAll();
        return {};
    }

private:
    // Hands one frame to the codec and writes the packets that are ready, which may be none or
    // several. Reading until EAGAIN leaves the codec able to accept the next frame; AVERROR_EOF
    // ends the final flush.
    QString send(AVFrame *frame)
    {
        int error = avcodec_send_frame(codec_, frame);
        if (error < 0)
            return failure(error);
        for (;;) {
            error = avcodec_receive_packet(codec_, packet_);
            if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
                return {};
            if (error < 0)
                return failure(error);
            // From frame counts to the stream's units: with 25 frames per second and a stream base
            // of 1/12800, time stamp 3 becomes 1536.
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            // This call takes over the packet's data and leaves packet_ blank, so it can be reused
            // without an unref.
            error = av_interleaved_write_frame(format_, packet_);
            if (error < 0)
                return failure(error);
        }
    }

    static QString failure(int error)
    {
        if (error == AVERROR(ENOSPC))
            return QStringLiteral("Das Video konnte nicht erzeugt werden: Kein Speicherplatz auf dem Datenträger");
        return QStringLiteral("Das Video konnte nicht erzeugt werden: %1").arg(avText(error));
    }

    // Copes with a begin() that stopped anywhere: the FFmpeg free functions used here accept null
    // pointers. The file is closed separately because avformat_free_context() does not do it.
    void release()
    {
        sws_freeContext(scale_);
        scale_ = nullptr;
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&codec_);
        if (format_) {
            if (format_->pb)
                avio_closep(&format_->pb);
            avformat_free_context(format_);
            format_ = nullptr;
        }
    }

    QTemporaryFile temp_;
    AVFormatContext *format_ = nullptr;
    // Owned by format_ and freed with it.
    AVStream *stream_ = nullptr;
    AVCodecContext *codec_ = nullptr;
    AVFrame *frame_ = nullptr;
    AVPacket *packet_ = nullptr;
    SwsContext *scale_ = nullptr;
    std::int64_t next_ = 0;
};

} // namespace

std::unique_ptr<FrameEncoder> makeVideoEncoder()
{
    return std::make_unique<VideoEncoder>();
}

// Asks the same lookup as VideoEncoder::begin(), so the two agree on whether a codec exists.
bool videoEncoderAvailable()
{
    return h264Encoder() != nullptr;
}

} // namespace lorimund
