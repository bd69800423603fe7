// An optional library file registered as resources: the first good copy of the game's folder or its
// parent is mapped, checked whole and registered, and unregistered when the object goes.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

class QFile;

namespace kavra {

// Where a library may lie, in the order it is looked for: the application folder, then its parent
// (the folder downloads go to), then the installed folders a system-wide install shares between its
// players.
QStringList LibraryPlaces(const QString& appFolder, const QString& fileName);

// The installed folders LibraryPlaces adds after the player's own; none unless set at start.
void SetInstalledLibraryFolders(const QStringList& folders);

class ResourceLibraryFile {
public:
    // Opens the first of `paths` that is a whole library: a damaged copy in the application folder
    // does not hide a good one in its parent, and a damaged file is never registered, since Qt checks
    // only a library's header and would read past the end of a broken index.
    explicit ResourceLibraryFile(const QStringList& paths);
    ~ResourceLibraryFile();
    ResourceLibraryFile(const ResourceLibraryFile&) = delete;
    ResourceLibraryFile& operator=(const ResourceLibraryFile&) = delete;

    bool open() const { return data_ != nullptr; }
    // The file that was registered; empty when none was.
    const QString& path() const { return path_; }

private:
    std::unique_ptr<QFile> file_;
    uchar* data_ = nullptr;
    QString path_;
};

// A picture library opened for one loading pass and closed again when the pass ends; a damaged
// file counts as missing.
class PictureLibraryPass {
public:
    PictureLibraryPass(const QString& appFolder, const QString& fileName);
    bool Open() const { return file_.open(); }
    // A picture of the library by name; null when the library is closed or lacks it. Read afresh
    // every time, so a library that goes missing is noticed.
    QImage Picture(const QString& name) const;

private:
    ResourceLibraryFile file_;
};

}  // namespace kavra
