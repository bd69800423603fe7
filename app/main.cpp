// Kavra: the application starts the main window in the folder of the executable.
#include <QApplication>

#include "app/main_window.h"
#include "ui/render/fonts.h"

#if __has_include("ui/resources/resources.h")
#include "ui/resources/resources.h"
#define KAVRA_HAS_RESOURCES 1
#endif

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kavra::kApplicationTitle));
#ifdef KAVRA_HAS_RESOURCES
  kavra::InitResources();
#endif
  kavra::InstallFontSubstitutes();
  kavra::MainWindow window(QApplication::applicationDirPath());
  window.show();
  return application.exec();
}
