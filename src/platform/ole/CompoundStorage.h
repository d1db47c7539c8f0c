#pragma once
// A compound file (the structured storage of OLE) held in memory, opened with libgsf; only this
// unit sees the library's headers.
//
// Contract: Open gives nothing for bytes that are no readable compound file. A stream is read
// whole only when its size is within the limit given and within the bytes of the file (no
// stream can be larger than the file that holds it); a stream that cannot be read whole gives
// nullopt. The storage keeps its own copy of the bytes.
#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TCompoundStorage {
public:
    ~TCompoundStorage();
    TCompoundStorage(const TCompoundStorage&) = delete;
    TCompoundStorage& operator=(const TCompoundStorage&) = delete;

    static std::unique_ptr<TCompoundStorage> Open(QByteArrayView bytes);

    // The names of the root storage's children, in the order the file lists them.
    std::vector<std::string> ChildNames() const;
    // The stream of that name in the root storage.
    std::optional<QByteArray> Stream(const char* name, qint64 maxBytes) const;

private:
    struct TImpl;
    explicit TCompoundStorage(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> FImpl;
};
