/*
 * Encodes a list of equally sized images as one endlessly looping animated GIF through giflib. All
 * frames are copied into stacked RGB planes and quantised once together, so every frame shares one
 * global palette of up to 255 colours, with index 255 kept for transparency. The file is then
 * written in order: the screen descriptor with that palette, the looping application block, and
 * for each frame a graphics control block, an image descriptor and its rows. GifCloser closes the
 * file on any early return, while the normal path closes it explicitly so that the result can be
 * checked.
 */
#include "gif_writer.h"

#include <gif_lib.h>
#include <QFile>

#include <vector>

namespace kavra::art {

namespace {

// Holds the open giflib handle for the duration of WriteLoopingGif. Setting gif to nullptr takes
// the closing away from the destructor.
struct GifCloser {
    GifFileType* gif = nullptr;
    ~GifCloser() {
        if (gif) EGifCloseFile(gif, nullptr);
    }
};

}  // namespace

// error must point to a QString, and every false return writes a message there. frameDelayCs is
// the delay per frame in hundredths of a second, so 10 gives 0.1 s.
bool WriteLoopingGif(const QString& path, const QVector<QImage>& frames, int frameDelayCs, QString* error) {
    if (frames.isEmpty()) {
        *error = "no frames";
        return false;
    }
    // The first frame fixes the size. A later frame of another size aborts before anything is
    // written.
    const int width = frames[0].width();
    const int height = frames[0].height();
    const int pixelsPerFrame = width * height;
    const int count = int(frames.size());

    // One palette for all frames: quantise them together as one tall picture, keeping the last
    // palette entry free for transparency.
    std::vector<GifByteType> red(size_t(pixelsPerFrame) * count), green(red.size()), blue(red.size());
    std::vector<bool> transparent(red.size());
    for (int f = 0; f < count; ++f) {
        const QImage frame = frames[f].convertToFormat(QImage::Format_ARGB32);
        if (frame.width() != width || frame.height() != height) {
            *error = "frames differ in size";
            return false;
        }
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                // Frame f occupies a contiguous block of pixelsPerFrame entries. With two 10 x 10
                // frames, pixel x = 3, y = 2 of frame 1 lands at 100 + 20 + 3 = 123.
                const size_t i = size_t(f) * pixelsPerFrame + size_t(y) * width + x;
                red[i] = GifByteType(qRed(line[x]));
                green[i] = GifByteType(qGreen(line[x]));
                blue[i] = GifByteType(qBlue(line[x]));
                // Alpha 127 and below becomes transparent; 128 and above keeps its colour. ARGB32
                // is not premultiplied, so the colour channels are taken as painted.
                transparent[i] = qAlpha(line[x]) < 128;
            }
        }
    }
    // Passed in as the colour limit and given back by the quantiser. Asking for at most 255 keeps
    // index 255 unused in the quantised image.
    int paletteSize = 255;
    std::vector<GifColorType> palette(256);
    std::vector<GifByteType> indexes(red.size());
    if (GifQuantizeBuffer(unsigned(width), unsigned(height) * count, &paletteSize, red.data(), green.data(),
                          blue.data(), indexes.data(), palette.data()) == GIF_ERROR) {
        *error = "colour quantisation failed";
        return false;
    }
    const GifByteType transparentIndex = 255;
    palette[transparentIndex] = GifColorType{0, 0, 0};
    // Transparent pixels are marked only after quantisation, so their colours still counted when
    // the palette was built.
    for (size_t i = 0; i < indexes.size(); ++i)
        if (transparent[i]) indexes[i] = transparentIndex;

    int code = 0;
    GifCloser closer;
    closer.gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &code);
    if (!closer.gif) {
        *error = QString("cannot open %1: %2").arg(path, GifErrorString(code));
        return false;
    }
    GifFileType* gif = closer.gif;
    // The graphics control and application extensions written below need the GIF89 format.
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    const bool headerOk = EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR;
    GifFreeMapObject(map);
    if (!headerOk) {
        *error = "cannot write the screen descriptor";
        return false;
    }
    // NETSCAPE2.0 application block: loop for ever.
    const GifByteType loopData[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, loopData) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR) {
        *error = "cannot write the loop block";
        return false;
    }
    for (int f = 0; f < count; ++f) {
        GraphicsControlBlock control{};
        // Disposing to background clears each frame's area before the next one is shown, so
        // transparent pixels do not reveal the previous frame.
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.DelayTime = frameDelayCs;
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR ||
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR) {
            *error = "cannot write a frame header";
            return false;
        }
        for (int y = 0; y < height; ++y) {
            GifByteType* line = indexes.data() + size_t(f) * pixelsPerFrame + size_t(y) * width;
            if (EGifPutLine(gif, line, width) == GIF_ERROR) {
                *error = "cannot write a frame line";
                return false;
            }
        }
    }
    const int closeResult = EGifCloseFile(gif, &code);
    // Cleared whatever the result, so that GifCloser does not close the handle a second time.
    closer.gif = nullptr;
    if (closeResult == GIF_ERROR) {
        *error = QString("cannot finish %1: %2").arg(path, GifErrorString(code));
        return false;
    }
    // giflib creates its files readable by the owner only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

}  // namespace kavra::art
