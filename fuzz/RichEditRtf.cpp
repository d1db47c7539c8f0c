// Reads arbitrary bytes as RTF (Windows-1252) into the rich text editor's document, writes it as
// RTF again and reads that back.
//
// Nothing may crash or hang; every shown paragraph comes back; the text written from what was
// read is written unchanged after a second round through the document.
#include "FuzzApp.h"
#include "FuzzCheck.h"
#include "platform/codepage/CodePage.h"
#include "text/RichEditRtf.h"
#include "text/RtfWriter.h"

#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString RoundTrip(const QString& rtf, QTextDocument& document)
{
    const TRTFDocument read = ReadRTF(rtf);
    RTFToRichDocument(read, document, 96);
    return WriteRTF(RichDocumentToRTF(document, RTFTablesOf(read)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    if (size > 16384)
        return 0;
    const QString text = CodePage::FromCp1252(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    QTextDocument first;
    const QString written = RoundTrip(text, first);
    const TRTFDocument read = ReadRTF(text);
    const size_t shown = read.Paragraphs.empty() ? 0 : read.Paragraphs.size() - 1;
    Check(size_t(first.blockCount()) >= std::max<size_t>(shown, 1), "paragraphs lost");
    Check(ReadRTF(written).Paragraphs.size() == size_t(first.blockCount()) + 1, "written paragraphs differ");
    QTextDocument second;
    Check(RoundTrip(written, second) == written, "the written text changes in a second round");
    Check(second.toPlainText() == first.toPlainText(), "the text changes in a second round");
    return 0;
}
