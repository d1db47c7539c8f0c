#pragma once
// Where the PDF printer's finishing pass puts the new data of the objects it writes again (the
// page contents above all) once what it holds of them in memory passes its bound: a file beside
// the finished one, written as the data are made and read again, piece by piece, when the
// finished file is written. So the pass holds no more of a file's new data than the bound,
// whatever the file's size; the disk holds the rest, at most the new data of one file.
//
// Contract: the file is opened at the first Put, through the opener given (by default an
// unnamed temporary file in the folder of the device the pass writes to, SpillBeside); it goes
// when the spill does. Once the device cannot be opened, refuses a byte or gives back fewer than
// were put, the spill has failed (Failed()): nothing more is written or read, and the pass ends as
// for a device that refused bytes. Nothing here throws.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace PdfSpill {

// A device open for reading and writing; nullptr when none can be made.
using TOpen = std::function<std::unique_ptr<QIODevice>()>;

// An unnamed temporary file (where the system allows: else one removed when it is closed) in the
// folder of the file the device writes, or in the folder for temporary files when the device is
// not a file: on the disk the finished file goes to, whose room the job checks.
std::unique_ptr<QIODevice> SpillBeside(const QIODevice& out);

class TSpill {
public:
    explicit TSpill(TOpen open = {});
    ~TSpill();
    TSpill(const TSpill&) = delete;
    TSpill& operator=(const TSpill&) = delete;

    // Writes the bytes after those put before; where they stand, or -1 when the spill fails.
    qint64 Put(QByteArrayView bytes);
    // The bytes put at the place, read into the buffer; false when the spill fails.
    bool Get(qint64 at, qsizetype size, QByteArray& buffer);
    // Nothing put so far is needed any more: the next Put writes from the start again.
    void Clear() { FEnd = 0; }

    bool Failed() const { return FFailed; }
    // The most bytes the spill held at once.
    qint64 Peak() const { return FPeak; }

private:
    bool Fail()
    {
        FFailed = true;
        FDevice.reset();
        return false;
    }

    TOpen FOpen;
    std::unique_ptr<QIODevice> FDevice;
    qint64 FEnd = 0;
    qint64 FPeak = 0;
    bool FFailed = false;
};

// The new values and data of a file's objects (see PdfFile.h), each at a place (an index) an
// object keeps: the values (dictionaries, some hundred bytes each, one for each font or map given
// a new one) in memory, the data in memory while all held stays within the bound (the first made),
// beyond it in the spill. A value that takes what is held beyond the bound sends data held before
// to the spill, the earliest first, until it is within again (or none is left in memory). A place
// given anew drops what it held; once nothing in the spill is needed, it is written from its start
// again. What is held counts the room of the arrays (each made no larger than its bytes).
class TNewBytes {
public:
    TNewBytes();
    ~TNewBytes();
    TNewBytes(const TNewBytes&) = delete;
    TNewBytes& operator=(const TNewBytes&) = delete;

    // The bound of bytes held in memory and where data beyond it go; without a call, nothing goes.
    void SetBound(qint64 bound, TOpen open);

    // New bytes at the place, or at a new one (place -1, which is set).
    void SetValue(int& place, QByteArray bytes);
    void SetData(int& place, QByteArray bytes);
    // The data at the place are needed no more.
    void ClearData(int place);

    QByteArrayView Value(int place) const { return FValues[std::size_t(place)]; }
    // The data at the place: in memory, or read back from the spill into the buffer (an empty
    // view when the spill fails).
    QByteArrayView Data(int place, QByteArray& buffer) const;
    qsizetype DataSize(int place) const { return FData[std::size_t(place)].Size; }
    // qHash of the data with seed 0, learnt when they were set.
    std::size_t DataHash(int place) const { return FData[std::size_t(place)].Hash; }

    qint64 Held() const { return FHeld; }
    qint64 HeldPeak() const { return FHeldPeak; }
    // The most bytes the spill held at once.
    qint64 SpilledPeak() const { return FSpill ? FSpill->Peak() : 0; }
    bool Failed() const { return FSpill && FSpill->Failed(); }

private:
    struct TData {
        QByteArray Bytes;    // in memory
        qint64 SpillAt = -1; // or where in the spill
        qsizetype Size = 0;
        std::size_t Hash = 0;
    };
    // Sends data held to the spill, the earliest first, until bytes more fit in the bound.
    void MakeRoom(qint64 bytes);
    // Sends the data to the spill: false when it fails (the data are then dropped: the pass fails).
    bool Spill(TData& data);
    void Drop(TData& data);

    std::vector<QByteArray> FValues;
    std::vector<TData> FData;
    qint64 FBound = std::numeric_limits<qint64>::max();
    std::unique_ptr<TSpill> FSpill;
    qint64 FHeld = 0;
    qint64 FHeldPeak = 0;
    std::size_t FEarliestHeld = 0; // no data held in memory before this place
    qint64 FSpilled = 0;           // places whose data stand in the spill
};

} // namespace PdfSpill
