#pragma once
// TTextEditToolWindow: what the floating tool windows of the text editing modes (the text path
// and the text rectangle, TTool) share: one window of each kind, made on first use, that stays on
// top with a title bar and no border icons, at a fixed size.
//
// Contract:
//   - Instance() makes the window (without parent) on first use and returns that one until
//     FreeInstance() deletes it; HasInstance() tells whether it exists and makes nothing.
//   - The window takes the object name, title and size its kind gives.
#include <QString>
#include <QWidget>

#include <memory>

template <class TTool>
class TTextEditToolWindow : public QWidget {
public:
    static TTool& Instance()
    {
        std::unique_ptr<TTool>& slot = Slot();
        if (!slot)
            slot = std::make_unique<TTool>();
        return *slot;
    }
    static void FreeInstance() { Slot().reset(); }
    static bool HasInstance() { return bool(Slot()); }

protected:
    TTextEditToolWindow(QWidget* parent, const char* name, const QString& title, QSize size)
        : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QString::fromLatin1(name));
        setWindowTitle(title);
        setFixedSize(size);
    }

private:
    static std::unique_ptr<TTool>& Slot()
    {
        static std::unique_ptr<TTool> instance;
        return instance;
    }
};

// A caption or hint of the tool windows written with "\r\n" line breaks, as Qt shows it.
inline QString TextToolLines(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
