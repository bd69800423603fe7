/*
 * Tests how ChooseGameFolders turns facts about the executable's folder, the supplied data beside
 * it, writability, XDG data home and home into a game folder, a seed folder and installed folders,
 * and how PrepareGameFolder then copies supplied files into that game folder. Each test builds a
 * temporary prefix with usr/bin and, optionally, usr/share/kavra. It calls ChooseGameFolders
 * before PrepareGameFolder, because PrepareGameFolder works only from the folders that were
 * chosen.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/game_folder.h"

namespace kavra {
namespace {

// Creates the parent folders first so nested paths can be written. A failed ASSERT_TRUE here
// returns only from this helper, not from the calling test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // An unreadable or missing file yields an empty array, so a missing copy fails the comparison
    // instead of crashing the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A prefix with bin/ and, when asked, the supplied files under share/kavra/.
class GameFolderTest : public testing::Test {
protected:
    QString Bin() const { return root.filePath(QStringLiteral("usr/bin")); }
    QString Share() const { return root.filePath(QStringLiteral("usr/share/kavra")); }
    // The default installs both supplied files; passing a subset simulates a partial install.
    void InstallData(const QStringList& names = {QStringLiteral("Kavra.clb"), QStringLiteral("Kavra.net")}) {
        for (const QString& name : names) WriteFile(QDir(Share()).filePath(name), "supplied " + name.toLatin1());
    }
    // Creates bin so the executable's folder exists. The relative data path "../share/kavra"
    // resolves from usr/bin to usr/share/kavra.
    FolderFacts Facts(bool writable, const QString& xdg, const QString& home) const {
        QDir().mkpath(Bin());
        return {Bin(), QStringLiteral("../share/kavra"), writable, xdg, home};
    }
    QTemporaryDir root;
};

TEST_F(GameFolderTest, ChoosesFolderByInstallAndEnvironment) {
    struct Case {
        const char* name;
        bool installed;
        bool writable;
        QString xdg;
        QString home;
        QString appFolder;  // relative to the root; "bin" means the executable's folder
    };
    const Case cases[] = {
        {"folder install keeps its own folder", false, true, "/x/data", "/home/p", "bin"},
        {"installed data, XDG set", true, true, "/x/data", "/home/p", "/x/data/kavra/Kavra"},
        {"installed data, XDG unset", true, true, "", "/home/p", "/home/p/.local/share/kavra/Kavra"},
        {"relative XDG is ignored", true, true, "rel/data", "/home/p", "/home/p/.local/share/kavra/Kavra"},
        {"read-only executable folder", false, false, "", "/home/p", "/home/p/.local/share/kavra/Kavra"},
        {"no home to write to", true, false, "", "", "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the share folder between cases so an install from an earlier case does not leak
        // into the next one.
        QDir(Share()).removeRecursively();
        if (c.installed) InstallData();
        const GameFolders folders = ChooseGameFolders(Facts(c.writable, c.xdg, c.home));
        const QString expected = c.appFolder == QLatin1String("bin") ? QDir(Bin()).absolutePath() : c.appFolder;
        EXPECT_EQ(folders.appFolder, expected);
        // Any folder other than the executable's own counts as per-user. For example, "read-only
        // executable folder" expects /home/p/.local/share/kavra/Kavra, so perUser is true; with
        // nothing installed, the seed folder is bin.
        const bool perUser = expected != QDir(Bin()).absolutePath();
        // The seed folder is empty exactly when the game keeps its own folder.
        EXPECT_EQ(folders.seedFolder.isEmpty(), !perUser);
        if (c.installed && perUser) {
            EXPECT_EQ(folders.seedFolder, QDir::cleanPath(Share()));
            EXPECT_TRUE(folders.installedFolders.contains(QDir::cleanPath(Share())));
            EXPECT_TRUE(folders.installedFolders.contains(QDir(Share()).filePath(QStringLiteral("cards"))));
        } else if (perUser) {
            // A read-only copy of the game's folder seeds from and shares its own files.
            EXPECT_EQ(folders.seedFolder, QDir(Bin()).absolutePath());
            EXPECT_EQ(folders.installedFolders, QStringList{QDir(Bin()).absolutePath()});
        }
    }
}

// With only Kavra.clb present, the install is treated as absent, so a writable bin stays the game
// folder even though XDG and home are set.
TEST_F(GameFolderTest, PartlyInstalledDataIsNoInstall) {
    InstallData({QStringLiteral("Kavra.clb")});
    EXPECT_EQ(ChooseGameFolders(Facts(true, QStringLiteral("/x"), QStringLiteral("/h"))).appFolder,
              QDir(Bin()).absolutePath());
}

TEST_F(GameFolderTest, SeedsMissingFilesAndKeepsThePlayersOwn) {
    InstallData();
    // Home lies inside the temporary root, so seeding writes only there.
    const QString home = root.filePath(QStringLiteral("home"));
    const GameFolders folders = ChooseGameFolders(Facts(true, QString(), home));
    // The player already has a club; only the missing network club is copied.
    const QString club = QDir(folders.appFolder).filePath(QStringLiteral("Kavra.clb"));
    WriteFile(club, "played club");
    EXPECT_EQ(PrepareGameFolder(folders), QString());
    EXPECT_EQ(ReadFile(club), "played club");
    EXPECT_EQ(ReadFile(QDir(folders.appFolder).filePath(QStringLiteral("Kavra.net"))), "supplied Kavra.net");
    // The copy goes through a temporary ".seeding" file, which must be gone once the copy
    // succeeds.
    EXPECT_FALSE(QFileInfo::exists(QDir(folders.appFolder).filePath(QStringLiteral("Kavra.net.seeding"))));
    // A second start changes nothing, even when the installed files change.
    InstallData({QStringLiteral("Kavra.net")});
    WriteFile(QDir(Share()).filePath(QStringLiteral("Kavra.net")), "newer supplied");
    EXPECT_EQ(PrepareGameFolder(folders), QString());
    EXPECT_EQ(ReadFile(QDir(folders.appFolder).filePath(QStringLiteral("Kavra.net"))), "supplied Kavra.net");
}

TEST_F(GameFolderTest, ReportsAFolderThatCannotBeMadeOrASourceThatIsGone) {
    InstallData();
    // A plain file given as the XDG data home means the game folder beneath it cannot be created;
    // home is empty, so there is no fallback.
    const QString blocker = root.filePath(QStringLiteral("blocker"));
    WriteFile(blocker, "a file where the folder should be");
    GameFolders folders = ChooseGameFolders(Facts(true, blocker, QString()));
    EXPECT_TRUE(PrepareGameFolder(folders).contains(QStringLiteral("cannot create")));

    folders = ChooseGameFolders(Facts(true, root.filePath(QStringLiteral("data")), QString()));
    // The source is removed after the folders are chosen, so preparing finds it gone and must
    // leave neither a partial copy nor a ".seeding" file.
    QFile::remove(QDir(Share()).filePath(QStringLiteral("Kavra.net")));
    const QString error = PrepareGameFolder(folders);
    EXPECT_TRUE(error.contains(QStringLiteral("Kavra.net"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(folders.appFolder).filePath(QStringLiteral("Kavra.net"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(folders.appFolder).filePath(QStringLiteral("Kavra.net.seeding"))));
}

TEST_F(GameFolderTest, TheDistFolderOfTheBuildIsAFolderInstall) {
    // dist/Kavra/../share/kavra does not exist, whatever lies beside the executable.
    const QString dist = root.filePath(QStringLiteral("dist/Kavra"));
    WriteFile(QDir(dist).filePath(QStringLiteral("Kavra.clb")), "club");
    WriteFile(QDir(dist).filePath(QStringLiteral("Kavra.net")), "club");
    // The fields are in the same order as in Facts: executable folder, relative data path,
    // writable, XDG data home, home.
    const FolderFacts facts{dist, QStringLiteral("../share/kavra"), true, QStringLiteral("/x"), QStringLiteral("/h")};
    const GameFolders folders = ChooseGameFolders(facts);
    EXPECT_EQ(folders.appFolder, QDir(dist).absolutePath());
    EXPECT_TRUE(folders.installedFolders.isEmpty());
    EXPECT_EQ(PrepareGameFolder(folders), QString());
}

}  // namespace
}  // namespace kavra
