#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

namespace lorimund {

// Turns equally sized frames into the bytes of an animation file, kept in memory until
// the whole file is there (it is written at once, so that no half file is left behind).
class FrameEncoder {
public:
    virtual ~FrameEncoder() = default;
    // Before the first frame: the frames' size and rate. Returns a German message, empty
    // when the encoder can take frames.
    virtual QString begin(int width, int height, int fps) = 0;
    // One frame of the size begin() was given.
    virtual QString add(const QImage &frame) = 0;
    // After the last frame: the file's bytes, or a German message in error.
    virtual QString finish(QByteArray &bytes) = 0;
};

// An animated GIF that loops for ever. Each frame gets a palette of its own colours:
// up to 256 colours are kept exactly; a frame with more keeps its most frequent
// colours (background, grid, curves) exactly and gives the rarer ones, the shades of
// anti-aliasing, a median cut of their own, each pixel taking the nearest entry
// without dithering. From the second frame on only the rectangle that changed is stored.
std::unique_ptr<FrameEncoder> makeGifEncoder();

// An MP4 video with H.264 through the FFmpeg libraries (the moov box in front, so that
// it plays while it loads). Width and height must be even.
std::unique_ptr<FrameEncoder> makeVideoEncoder();
// Whether the libraries at hand can encode H.264.
bool videoEncoderAvailable();

} // namespace lorimund
