// Reads an animated GIF back with giflib into whole pictures, one per frame, as a viewer shows them.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace kavra::testing {

struct ReadGif {
    int width = 0;
    int height = 0;
    std::vector<QImage> frames;  // composed over the frames before, as shown
    std::vector<int> delaysMs;
    QString error;
};

ReadGif ReadAnimatedGif(const QString& path);

}  // namespace kavra::testing
