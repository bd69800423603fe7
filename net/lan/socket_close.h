#pragma once
// Closing a connection without losing what was just written to it: the bytes go to the system at
// once, the close waits for them, and the socket deletes itself once it is closed.
#include <QObject>
#include <QTcpSocket>

namespace kavra::lan {

inline void CloseGently(QTcpSocket* socket, QObject* receiver) {
    socket->disconnect(receiver);
    socket->flush();
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
}

}  // namespace kavra::lan
