/*
 * Finds and registers an optional resource library. LibraryPlaces lists the candidate paths, and
 * ResourceLibraryFile maps the first one that passes IsValidResourceLibrary and registers it.
 * PictureLibraryPass holds one such file and loads pictures from it by resource path.
 */
#include "ui/library/library_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

#include "ui/library/resource_library.h"

namespace kavra {

namespace {

// Set once before the main window exists and only read afterwards, all on the UI thread.
QStringList& InstalledLibraryFolders() {
    static QStringList folders;
    return folders;
}

}  // namespace

void SetInstalledLibraryFolders(const QStringList& folders) { InstalledLibraryFolders() = folders; }

QStringList LibraryPlaces(const QString& appFolder, const QString& fileName) {
    const QDir folder(appFolder.isEmpty() ? QStringLiteral(".") : appFolder);
    // An empty folder means the current one; the installed folders come last, in the order they
    // were set.
    QStringList places{folder.filePath(fileName), folder.filePath(QStringLiteral("../") + fileName)};
    for (const QString& installed : InstalledLibraryFolders()) places << QDir(installed).filePath(fileName);
    return places;
}

ResourceLibraryFile::ResourceLibraryFile(const QStringList& paths) {
    for (const QString& path : paths) {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly) || file->size() <= 0) continue;
        // Mapped rather than read: the libraries run to tens of megabytes and are used page by page.
        uchar* data = file->map(0, file->size());
        if (!data) continue;
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), file->size());
        if (IsValidResourceLibrary(bytes) && QResource::registerResource(data)) {
            // The QFile is kept because its mapping lasts only as long as the file object does; a
            // candidate that fails is closed and unmapped when its unique_ptr goes.
            file_ = std::move(file);
            data_ = data;
            path_ = QFileInfo(path).absoluteFilePath();
            return;
        }
    }
}

ResourceLibraryFile::~ResourceLibraryFile() {
    // This runs before the members are destroyed, so the resource is unregistered while its
    // mapping still exists.
    if (data_) QResource::unregisterResource(data_);
}

PictureLibraryPass::PictureLibraryPass(const QString& appFolder, const QString& fileName)
    : file_(LibraryPlaces(appFolder, fileName)) {}

QImage PictureLibraryPass::Picture(const QString& name) const {
    if (!file_.open() || name.isEmpty()) return {};
    QImage image(QStringLiteral(":/") + name);
    // Every picture comes back as premultiplied ARGB32, whatever format it was stored in.
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

}  // namespace kavra
