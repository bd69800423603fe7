// Kavra: the application starts the main window in its application folder (beside the executable,
// or the player's own folder of a system-wide install) and attaches the game table, which brings the
// sound effects, the menu song and the sessions of every kind with it.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <iostream>

#include "app/command_line.h"
#include "app/game_folder.h"
#include "app/game_table.h"
#include "app/main_window.h"
#include "ui/library/library_file.h"
#include "ui/render/fonts.h"
#include "ui/resources/resources.h"

int main(int argc, char** argv) {
    // Answered before Qt looks for a display, which it needs for nothing else.
    if (const auto status = kavra::AnswerCommandLine(argc, argv, std::cout)) return *status;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kavra::kApplicationTitle));
    // A dock or task bar finds the menu entry of the window by this name (Wayland's app id), and by
    // the window class "Kavra" the entry names (X11).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.kavra.Kavra"));
    const kavra::GameFolders folders =
        kavra::ChooseGameFolders(kavra::CurrentFolderFacts(QApplication::applicationDirPath()));
    if (const QString error = kavra::PrepareGameFolder(folders); !error.isEmpty()) {
        std::fprintf(stderr, "kavra: %s\n", qPrintable(error));
        QMessageBox::critical(nullptr, QString::fromLatin1(kavra::kApplicationTitle), error);
        return 1;
    }
    kavra::SetInstalledLibraryFolders(folders.installedFolders);
    kavra::InitResources();
    kavra::InstallFontSubstitutes();
    kavra::MainWindow window(folders.appFolder);
    const auto table = kavra::AttachCardTable(window);
    window.show();
    // The install check closes the window as a player would, so the closing writes happen too.
    if (const int closeAfter = qEnvironmentVariableIntValue("KAVRA_CLOSE_AFTER_MS"); closeAfter > 0) {
        QTimer::singleShot(closeAfter, &window, &QWidget::close);
    }
    return application.exec();
}
