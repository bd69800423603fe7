// Kavra: the application starts the main window in the folder of the executable and attaches the
// game table, which brings the sound effects, the menu song and the sessions of every kind with it.
#include <QApplication>

#include "app/game_table.h"
#include "app/main_window.h"
#include "ui/render/fonts.h"
#include "ui/resources/resources.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kavra::kApplicationTitle));
    kavra::InitResources();
    kavra::InstallFontSubstitutes();
    kavra::MainWindow window(QApplication::applicationDirPath());
    const auto table = kavra::AttachCardTable(window);
    window.show();
    return application.exec();
}
