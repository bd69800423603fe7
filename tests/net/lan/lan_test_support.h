#pragma once
// Shared pieces of the LAN tests: one core application per test process, bounded waits, and a raw
// peer that speaks bytes to a host the way another program might.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <string>

namespace kavra::lan::test {

inline constexpr int kWaitMs = 20000;

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "kavra_lan_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Runs the event loop until `done` holds or the time is up; true when it holds. Unlike QTest's
// wait, it sleeps only while no event is pending, so a step that waits for a message costs no more
// than the message itself.
inline bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;  // an event now and then, so the deadline is seen even when nothing else happens
    wake.start(50);
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// A peer on 127.0.0.1 that sends bytes as given and keeps all it receives.
class RawPeer {
public:
    explicit RawPeer(quint16 port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll().toStdString(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool Connected() {
        return WaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    void Send(const std::string& bytes) {
        socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket.flush();
    }
    // Waits until the received bytes contain `text`.
    bool Receives(const std::string& text, int ms = 5000) {
        return WaitFor([&] { return received.find(text) != std::string::npos; }, ms);
    }

    QTcpSocket socket;
    std::string received;
};

}  // namespace kavra::lan::test
