// The entry point of the Qt test programs. Each test makes the application object it needs (a
// window test a QApplication, a socket test a QCoreApplication), so none is made here; a program
// started by hand, without the test run's environment, gets the offscreen platform all the same.
#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
