/*
 * Opens a GIF with giflib, reads it whole, and paints each frame in turn onto one screen-sized
 * canvas, so each stored QImage is the full picture after that frame, paired with its delay in
 * milliseconds. A failure to open or read sets only the error text.
 */
#include "gif_reader.h"

#include <gif_lib.h>
#include <QFile>

namespace kavra::testing {

ReadGif ReadAnimatedGif(const QString& path) {
    ReadGif result;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &code);
    if (!gif) {
        result.error = QString::fromUtf8(GifErrorString(code));
        return result;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        result.error = QString::fromUtf8(GifErrorString(gif->Error));
        DGifCloseFile(gif, nullptr);
        return result;
    }
    result.width = gif->SWidth;
    result.height = gif->SHeight;
    // Starts black and is never cleared, so pixels a frame leaves out keep what earlier frames
    // drew.
    QImage canvas(result.width, result.height, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                // Transparent pixels and indices past the palette leave the canvas as it was.
                if (index == control.TransparentColor || index >= map->ColorCount) continue;
                const GifColorType c = map->Colors[index];
                canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        result.frames.push_back(canvas.copy());
        // GIF delays count hundredths of a second: 100 becomes 1000 ms.
        result.delaysMs.push_back(control.DelayTime * 10);
    }
    DGifCloseFile(gif, nullptr);
    return result;
}

}  // namespace kavra::testing
