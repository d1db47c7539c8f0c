#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include "OleFixture.h"

#include <memory>
#include <stdexcept>

namespace OleFixture {

QByteArray StorageFile(const std::vector<TStream>& streams)
{
    gsf_init();
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* file = gsf_outfile_msole_new(sink);
    if (!file)
        throw std::runtime_error("no compound file writer");
    for (const TStream& s : streams) {
        GsfOutput* child = gsf_outfile_new_child(file, s.Name.constData(), FALSE);
        if (!child
            || !gsf_output_write(child, size_t(s.Data.size()), reinterpret_cast<const guint8*>(s.Data.constData()))
            || !gsf_output_close(child))
            throw std::runtime_error("stream not written");
        g_object_unref(child);
    }
    gsf_output_close(GSF_OUTPUT(file));
    g_object_unref(file);
    const QByteArray bytes(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink))),
                           qsizetype(gsf_output_size(sink)));
    g_object_unref(sink);
    return bytes;
}

} // namespace OleFixture
