/*
 * Opens a compound file from a copy of its bytes and reads the names and streams of its root
 * storage through libgsf. Open builds three parts on top of each other, the copied bytes, a memory
 * input over them and the compound file reader over that input, and returns a storage only when
 * the reader was made. ChildNames and Stream therefore use the reader without checking that it
 * exists.
 */
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include "platform/ole/CompoundStorage.h"

#include <algorithm>
#include <mutex>

namespace {

struct TGObject {
    void operator()(void* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
using TInputPtr = std::unique_ptr<GsfInput, TGObject>;
using TInfilePtr = std::unique_ptr<GsfInfile, TGObject>;

void InitGsf()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        // Damaged files make the library complain on the console; the callers report them.
        const GLogFunc quiet = [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {};
        // The fatal and recursion flags are part of the mask because GLib passes messages carrying
        // them only to handlers registered for them.
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION), quiet,
                              nullptr);
        // The compound file reader warns without a domain of its own.
        g_log_set_handler(nullptr, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), quiet, nullptr);
    });
}

} // namespace

// Members are destroyed in reverse order, File first and Bytes last, so the input never outlives
// the bytes it points into. Keep this order.
struct TCompoundStorage::TImpl {
    QByteArray Bytes; // the memory input reads from it
    TInputPtr Input;
    TInfilePtr File;
};

TCompoundStorage::TCompoundStorage(std::unique_ptr<TImpl> impl) : FImpl(std::move(impl))
{
}

// Defined here because the unique pointer can delete TImpl only where the type is complete.
TCompoundStorage::~TCompoundStorage() = default;

std::unique_ptr<TCompoundStorage> TCompoundStorage::Open(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    InitGsf();
    auto impl = std::make_unique<TImpl>();
    impl->Bytes = bytes.toByteArray();
    // FALSE leaves the buffer with Bytes, so libgsf does not free it.
    impl->Input.reset(gsf_input_memory_new(reinterpret_cast<const guint8*>(impl->Bytes.constData()),
                                           gsf_off_t(impl->Bytes.size()), FALSE));
    if (!impl->Input)
        return nullptr;
    GError* error = nullptr;
    impl->File.reset(gsf_infile_msole_new(impl->Input.get(), &error));
    if (error)
        g_error_free(error);
    if (!impl->File)
        return nullptr;
    return std::unique_ptr<TCompoundStorage>(new TCompoundStorage(std::move(impl)));
}

std::vector<std::string> TCompoundStorage::ChildNames() const
{
    std::vector<std::string> names;
    const int count = gsf_infile_num_children(FImpl->File.get());
    for (int i = 0; i < count; ++i)
        if (const char* name = gsf_infile_name_by_index(FImpl->File.get(), i))
            names.emplace_back(name);
    return names;
}

std::optional<QByteArray> TCompoundStorage::Stream(const char* name, qint64 maxBytes) const
{
    TInputPtr stream(gsf_infile_child_by_name(FImpl->File.get(), name));
    if (!stream)
        return std::nullopt;
    const gsf_off_t size = gsf_input_size(stream.get());
    // The size is what the file claims, so it is checked before memory is reserved for it.
    if (size < 0 || size > maxBytes || size > FImpl->Bytes.size())
        return std::nullopt;
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    gsf_off_t done = 0;
    // Reads at most 1 MiB at a time: 2.5 MiB takes steps of 1, 1 and 0.5. An empty stream skips
    // the loop and gives an empty array, not nullopt.
    while (done < size) {
        const size_t chunk = size_t(std::min<gsf_off_t>(size - done, 1 << 20));
        if (!gsf_input_read(stream.get(), chunk, reinterpret_cast<guint8*>(data.data() + done)))
            return std::nullopt;
        done += gsf_off_t(chunk);
    }
    return data;
}
