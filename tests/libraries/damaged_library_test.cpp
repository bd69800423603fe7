// The graphics and calendar libraries are opened through the same whole-file check as the card
// libraries: a copy whose header reads but whose index is broken is refused, never read past its
// end, and a good copy in the parent folder still serves.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <functional>

#include "ui/extras/calendar_cards.h"
#include "ui/library/library_file.h"
#include "ui/render/window_design.h"

namespace kavra {
namespace {

// Creates the process's one QGuiApplication on the first call only, so each test can call this.
// The statics keep argc and argv alive for the application's whole life, which Qt requires, and
// the instance is never deleted.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kavra_damaged_library_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

// Gives an empty array when the file cannot be opened, so a missing built library fails the size
// assertion below.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when every byte was written; a short write counts as a failure.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// True when a copy of the graphics library found from this application folder passes the
// whole-file check.
bool GraphicsOpens(const QString& appFolder) { return GraphicsLibraryPass(appFolder).Open(); }

// The calendar counts as opened when BuildCalendar yields a value; every argument but the folder
// is fixed, so only the library file decides the outcome.
bool CalendarOpens(const QString& appFolder) {
    return BuildCalendar(appFolder, QDate(2026, 9, 21), 1, QStringLiteral("Sans"), 16, 9).has_value();
}

TEST(DamagedLibraries, AreRefusedAndAGoodCopyInTheParentStillServes) {
    EnsureApplication();
    // Each entry pairs the file name the game looks for, the path of the copy the build made (a
    // compile definition) and the test of whether it opens.
    const struct {
        const char* file;
        QString built;
        std::function<bool(const QString&)> opens;
    } libraries[] = {
        {"ZuZCGraph1.dll", QStringLiteral(KAVRA_GRAPHICS_LIBRARY), GraphicsOpens},
        {"ZuZCalendar01.dll", QStringLiteral(KAVRA_CALENDAR_LIBRARY), CalendarOpens},
    };
    for (const auto& library : libraries) {
        SCOPED_TRACE(library.file);
        const QByteArray whole = ReadAll(library.built);
        // Needs more than 1000 bytes, so that the half cut and the 20-byte cut both leave a copy
        // that is really shorter than the whole.
        ASSERT_GT(whole.size(), 1000);
        QByteArray treeOutside = whole;
        // This copy has the full length and differs only in the byte at offset 8, so its size
        // alone cannot give it away.
        treeOutside[8] = char(0x7f);
        const struct {
            const char* damage;
            QByteArray bytes;
        } damages[] = {
            {"cut in half", whole.left(whole.size() / 2)},
            {"header only", whole.left(20)},
            {"tree beyond the end", treeOutside},
        };
        for (const auto& damage : damages) {
            SCOPED_TRACE(damage.damage);
            // Each damage gets a fresh root, so the good parent copy written in the previous round
            // cannot let a damaged copy pass.
            QTemporaryDir root;
            ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Kavra")));
            const QString app = root.filePath(QStringLiteral("Kavra"));
            ASSERT_TRUE(Write(QDir(app).filePath(QLatin1String(library.file)), damage.bytes));
            EXPECT_FALSE(library.opens(app));
            // The root is the parent of the application folder; the damaged copy is left in place,
            // so success here means it is passed over.
            ASSERT_TRUE(Write(root.filePath(QLatin1String(library.file)), whole));
            EXPECT_TRUE(library.opens(app));
        }
    }
}

// A system-wide install shares its libraries from a read-only folder, looked in after the player's.
TEST(DamagedLibraries, TheInstalledFolderServesAfterThePlayersOwn) {
    EnsureApplication();
    const QByteArray whole = ReadAll(QStringLiteral(KAVRA_GRAPHICS_LIBRARY));
    ASSERT_GT(whole.size(), 1000);
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("home/Kavra")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("share")));
    const QString app = root.filePath(QStringLiteral("home/Kavra"));
    const QString installed = root.filePath(QStringLiteral("share"));
    ASSERT_TRUE(Write(QDir(installed).filePath(QStringLiteral("ZuZCGraph1.dll")), whole));
    // No installed folders are set yet, so a copy in share alone is not found.
    EXPECT_FALSE(GraphicsOpens(app));

    // A folder that does not exist comes first; it must be skipped, not end the search.
    SetInstalledLibraryFolders({root.filePath(QStringLiteral("elsewhere")), installed});
    EXPECT_TRUE(GraphicsOpens(app));
    // A header-only copy in the player's own folder is refused, and the installed copy still
    // serves.
    ASSERT_TRUE(Write(QDir(app).filePath(QStringLiteral("ZuZCGraph1.dll")), whole.left(20)));
    EXPECT_TRUE(GraphicsOpens(app));
    // The installed copy is the last of the places looked in.
    EXPECT_EQ(LibraryPlaces(app, QStringLiteral("ZuZCGraph1.dll")).last(),
              QDir(installed).filePath(QStringLiteral("ZuZCGraph1.dll")));
    // Clears the installed folders again so later tests see only the player's folders.
    SetInstalledLibraryFolders({});
    EXPECT_FALSE(GraphicsOpens(app));
}

}  // namespace
}  // namespace kavra
