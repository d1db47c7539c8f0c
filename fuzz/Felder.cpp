// Reads whole field lists (the count, every field's tag and record, then the side data) from
// arbitrary bytes, with every field kind the program registers, then edits, hit-tests and groups
// the fields and writes them again.
//
// The first input byte is the major version being read (taken modulo 20), the second the minor
// version (modulo 28); the rest is the typed data followed by the side data. A list that reads
// must write again, and that writing read back must give the same bytes; a damaged one may only
// raise the stream's read error.
#include "FuzzApp.h"
#include "FieldFuzzSheet.h"
#include "FuzzCheck.h"
#include "base/TypedStream.h"
#include "base/Zentral.h"
#include "document/EtikettenInfos.h"
#include "document/FeldGruppe.h"
#include "document/Felder.h"
#include "document/FieldSelection.h"
#include "document/LayoutBlatt.h"
#include "drawing/GPTextures.h"
#include "fields/FieldKinds.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

TLayoutBlatt& Sheet()
{
    return FieldFuzzSheet();
}

QByteArray Written(const TFelder& list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(buffer, 1024);
        list.WriteToWriter(writer);
    }
    list.WriteSideData(buffer);
    return bytes;
}

void Read(TFelder& list, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    {
        TReader reader(buffer, 1024);
        list.ReadFromReader(reader);
    }
    list.ReadSideData(buffer);
}

void Exercise(TFelder& list)
{
    TLayoutBereich* area = Sheet().GetFirstBereich();
    const TFeldBasis* current = nullptr;
    for (int i = 0; i < 3; ++i)
        current = list.FieldAt(100, 100, current, area);
    TFieldSelection selection;
    std::vector<TFeldBasis*> fields;
    for (int i = 0; i < list.GetCount() && i < 8; ++i) {
        TFeldBasis* f = list.GetItem(i);
        selection.Select(f, false);
        fields.push_back(f);
        f->MoveBy(10.4f, -3);
        f->RecalcBounds();
    }
    (void)selection.SelectionStatistics();
    if (!fields.empty()) {
        list.BringToFront(fields.front());
        list.SendBackward(fields.back());
        auto group = TFeldGruppe::CreateFromFields(fields, list);
        if (group) {
            group->ResizeBy(reRight | reBottom, 7, 5);
            group->RecalcBounds();
            group->SetWidth(group->GetWidth() * 2);
            selection.ForgetAll();
            TFeldGruppe* g = static_cast<TFeldGruppe*>(list.Add(std::move(group)));
            (void)CloneField(*g);
            g->Dissolve(list, selection);
            list.Remove(g);
        }
    }
    selection.ForgetAll();
    list.RemapAreas(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    static const bool started = [] {
        TexturesStart();
        RegisterFieldKinds();
        return true;
    }();
    (void)started;
    SetLayoutBlatt(&Sheet());
    if (size < 2)
        return 0;
    ReadMajorVersion = data[0] % 20;
    ReadMinorVersion = data[1] % 28;
    const QByteArray input(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    TFelder list;
    try {
        Read(list, input);
    } catch (const EReadError&) {
        return 0;
    }
    const QByteArray bytes = Written(list);
    UseProgramReadVersions();
    TFelder again;
    Read(again, bytes);
    Check(Written(again) == bytes, "the list reads back to the same bytes");
    Exercise(again);
    Written(again);
    return 0;
}
