#pragma once
// A read-only device over bytes that cannot seek, as a pipe or a socket (for readers that must
// also work on sequential devices). Used by the tests and the fuzz targets.
#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

class SequentialDevice : public QIODevice {
public:
    explicit SequentialDevice(QByteArray data)
        : fBytes(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return fBytes.size() - fAt + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, qint64(fBytes.size() - fAt));
        if (data) // skip() reads into nothing
            std::memcpy(data, fBytes.constData() + fAt, size_t(n));
        fAt += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray fBytes;
    qint64 fAt = 0;
};
