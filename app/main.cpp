// Kavra: the application starts the main window in the folder of the executable and attaches the
// card table, which brings the sound effects and the menu song with it.
#include <QApplication>

#include "app/main_window.h"
#include "app/session_table.h"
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
