#pragma once
// A serial-print source of one field "Artikel" with the given records, the first current, installed
// as the program's source for the lifetime of a test.
#include "datasources/TWK_Seriendruck.h"

#include <QStringList>

class SerialSource {
public:
    explicit SerialSource(const QStringList& records)
    {
        TWK_SeriendruckStart();
        SeriendruckInfo->InitTextSource({"Artikel"});
        SeriendruckInfo->NamesInFirstLine = false;
        SeriendruckInfo->LoadRecords(records);
        SeriendruckInfo->SetCurrentPos(0);
    }
    ~SerialSource() { TWK_SeriendruckEnd(); }
    SerialSource(const SerialSource&) = delete;
    SerialSource& operator=(const SerialSource&) = delete;
};
