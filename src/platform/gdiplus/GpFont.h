#pragma once
// Font families by name. The text operations build fonts from them; a family is only a name
// here, resolved to an installed face when text is drawn.
#include "platform/gdiplus/GpObject.h"

#include <QString>

#include <memory>

class TGPFontFamily : public TGPObject {
public:
    explicit TGPFontFamily(const QString& name) : FName(name) {}
    std::unique_ptr<TGPFontFamily> Clone() const { return std::make_unique<TGPFontFamily>(FName); }
    const QString& GetFamilyName() const { return FName; }

private:
    QString FName;
};
