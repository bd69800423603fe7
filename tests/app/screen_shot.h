// Screenshots of real windows under Xvfb for the shot programs: let the window settle, then grab
// its frame from the screen with ImageMagick's import.
#pragma once

#include <QApplication>
#include <QProcess>
#include <QThread>
#include <QWidget>

namespace kavra::testing {

inline void Settle() {
    for (int i = 0; i < 15; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

inline bool Shot(const QWidget& window, const QString& path) {
    Settle();
    const QRect frame = window.frameGeometry();
    return QProcess::execute(
               QStringLiteral("import"),
               {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                QStringLiteral("%1x%2+%3+%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y()),
                path}) == 0;
}

}  // namespace kavra::testing
