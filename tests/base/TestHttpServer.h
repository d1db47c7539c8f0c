#pragma once
// A small HTTP server on 127.0.0.1 for the tests of the online functions: answers GET requests
// from a table of paths (or a handler), records the request targets, closes every connection.
#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

class TTestHttpServer : public QObject {
public:
    struct TResponse {
        int Status = 200;
        QByteArray Reason = "OK";
        QByteArray Body;
        bool AnnounceLength = true;
    };

    TTestHttpServer()
    {
        FServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = FServer.nextPendingConnection())
                Serve(socket);
        });
    }

    // "http://127.0.0.1:<port>/"
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(FServer.serverPort()); }
    quint16 Port() const { return FServer.serverPort(); }

    // Answers for paths (the request target without the query); others get 404.
    QMap<QByteArray, TResponse> Routes;
    // When set, answers every request instead of the table (target with the query).
    std::function<TResponse(const QByteArray& target)> Handler;
    // The request targets received, as sent (path and query).
    QList<QByteArray> Requests;

private:
    void Serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QByteArray target = requestLine.value(1);
            Requests << target;
            TResponse response;
            if (Handler) {
                response = Handler(target);
            } else {
                const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
                response = Routes.value(path, TResponse{404, "Not Found", "nichts hier"});
            }
            QByteArray head = "HTTP/1.1 " + QByteArray::number(response.Status) + " " + response.Reason + "\r\n";
            if (response.AnnounceLength)
                head += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\n";
            head += "Connection: close\r\n\r\n";
            socket->write(head + response.Body);
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer FServer;
};
