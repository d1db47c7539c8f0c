#pragma once
// A read-only device over bytes that cannot seek, as a pipe or a socket (for readers that must
// also work on sequential devices). Used by the tests and the fuzz targets.
#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

class SequentialDevice : public QIODevice {
public:
    explicit SequentialDevice(QByteArray data) : FBytes(std::move(data)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return FBytes.size() - FAt + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, qint64(FBytes.size() - FAt));
        if (data) // skip() reads into nothing
            std::memcpy(data, FBytes.constData() + FAt, size_t(n));
        FAt += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FBytes;
    qint64 FAt = 0;
};
