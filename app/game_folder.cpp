#include "app/game_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef KAVRA_INSTALLED_DATA_RELATIVE
#define KAVRA_INSTALLED_DATA_RELATIVE "../share/kavra"
#endif

namespace kavra {

namespace {

// The optional libraries are installed beside the supplied files and in a "cards" folder that
// kavra-server can also offer for download.
QStringList InstalledFolders(const QString& data) { return {data, QDir(data).filePath(QStringLiteral("cards"))}; }

bool HasSuppliedFiles(const QString& folder) {
    for (const char* name : kSuppliedFiles) {
        if (!QFileInfo(QDir(folder).filePath(QString::fromLatin1(name))).isFile()) return false;
    }
    return true;
}

}  // namespace

GameFolders ChooseGameFolders(const FolderFacts& facts) {
    const QString executable = QDir(facts.executableFolder).absolutePath();
    const QString installed = QDir::cleanPath(
        QDir(executable)
            .filePath(facts.installedDataRelative.isEmpty() ? QStringLiteral(".") : facts.installedDataRelative));
    const bool dataInstalled = !facts.installedDataRelative.isEmpty() && HasSuppliedFiles(installed);
    if (!dataInstalled && facts.executableFolderWritable) return {executable, {}, {}};

    // The XDG rule: a relative $XDG_DATA_HOME is ignored.
    QString dataHome = facts.xdgDataHome;
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome)) {
        if (facts.home.isEmpty() || QDir::isRelativePath(facts.home)) return {executable, {}, {}};
        dataHome = QDir(facts.home).filePath(QStringLiteral(".local/share"));
    }
    // One level below kavra/, so the parent that receives downloads and the user file is the
    // player's own kavra/ folder as well.
    const QString appFolder = QDir::cleanPath(QDir(dataHome).filePath(QStringLiteral("kavra/Kavra")));
    if (dataInstalled) return {appFolder, installed, InstalledFolders(installed)};
    return {appFolder, executable, {executable}};
}

FolderFacts CurrentFolderFacts(const QString& executableFolder) {
    FolderFacts facts;
    facts.executableFolder = executableFolder;
    facts.installedDataRelative = QString::fromUtf8(KAVRA_INSTALLED_DATA_RELATIVE);
    facts.executableFolderWritable = QFileInfo(executableFolder).isWritable();
    facts.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    facts.home = qEnvironmentVariable("HOME");
    return facts;
}

QString PrepareGameFolder(const GameFolders& folders) {
    if (folders.seedFolder.isEmpty()) return {};
    if (!QDir().mkpath(folders.appFolder)) return QStringLiteral("cannot create the folder ") + folders.appFolder;
    for (const char* name : kSuppliedFiles) {
        const QString target = QDir(folders.appFolder).filePath(QString::fromLatin1(name));
        if (QFileInfo::exists(target)) continue;
        const QString source = QDir(folders.seedFolder).filePath(QString::fromLatin1(name));
        // Copied under a temporary name and renamed, so a cut-short copy is never taken for a club.
        const QString partial = target + QStringLiteral(".seeding");
        QFile::remove(partial);
        if (!QFile::copy(source, partial))
            return QStringLiteral("cannot copy ") + source + QStringLiteral(" to ") + target;
        QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (!QFile::rename(partial, target)) {
            QFile::remove(partial);
            return QStringLiteral("cannot write ") + target;
        }
    }
    return {};
}

}  // namespace kavra
