#pragma once
// The undo snapshots of the document: at most Limit entries, oldest first, each a whole
// document in memory with the name of the action that followed it (shown in the undo command's
// hint) and the save marker's view of it (see TLayoutDokument). There is no redo. A push onto a
// full stack drops the oldest entry first.
#include <QByteArray>
#include <QString>

#include <deque>

struct TUndoEntry {
    QString Action;
    QByteArray Snapshot;
    // The state the snapshot holds, as the save marker counts states.
    quint64 StateId = 0;
    // The modified flag when the snapshot was taken.
    bool WasModified = false;
};

class TUndoStack {
public:
    static constexpr int Limit = 20;

    int Count() const { return int(FEntries.size()); }
    bool IsEmpty() const { return FEntries.empty(); }
    // The newest entry; only while the stack is not empty.
    const TUndoEntry& Newest() const { return FEntries.back(); }
    // The newest entry's action name; empty for an empty stack.
    QString NewestAction() const { return FEntries.empty() ? QString() : FEntries.back().Action; }
    const TUndoEntry& Entry(int index) const { return FEntries.at(size_t(index)); }

    void Push(TUndoEntry entry)
    {
        if (Count() >= Limit)
            DropOldest();
        FEntries.push_back(std::move(entry));
    }
    void DropNewest()
    {
        if (!FEntries.empty())
            FEntries.pop_back();
    }
    void DropOldest()
    {
        if (!FEntries.empty())
            FEntries.pop_front();
    }
    void Clear() { FEntries.clear(); }

private:
    std::deque<TUndoEntry> FEntries;
};
