#pragma once
// The hazard statements (H, EUH) and precautionary statements (P) that a GHS/CLP hazard block
// prints, and the references to them in the block's two statement memos.
//
// Tables. Three tables, built once on first use from the constant data (GHSSaetzeData.h): H
// (84 statements, groups 2, 3, 4), EUH (26; groups 0, 2, 4) and P (138; groups 1 to 5). Each
// adds its entries unsorted and then sorts once by code, ordinal and case-sensitive ("H300" <
// "H300+H310" < "H300+H310 + H330" < "H300+H330", "H360F" < "H360FD" < "H360Fd"); lookups are
// binary searches for exactly the code. The group is the hundreds digit of the (first) code
// number. A text holds the break marks U+00A6 (a conditional hyphen of the block-text
// layouter) and "%s" where an argument of a reference goes; ParamCount counts them.
//
// References. "[" code { "|" argument } "]", as [H225], [P378|Sand] or [P413|100|25]. Expanding
// replaces each reference whose code is known by its statement's text with the arguments filled
// in by position: an argument that is missing or empty removes "/%s" when the placeholder
// follows a "/", else gives "???"; surplus arguments are ignored; an argument goes in as typed
// (plain string replacement, never a format). A reference that cannot be expanded (unknown code
// or first letter, no "]") stays as typed, and a later "[" inside it is tried again. Nothing is
// ever reported.
#include "base/SortList.h"

#include <QString>

class TStrings;

// One statement.
struct TGHSSatz {
    QString Code;
    int Group = 0;
    QString Text;
    QString Hint1; // label of the first argument; empty without placeholder
    QString Hint2; // label of the second argument; empty unless there are two
    int ParamCount = 0;
};

// One table of statements, sorted by code.
class TGHSSaetze {
public:
    virtual ~TGHSSaetze();
    TGHSSaetze(const TGHSSaetze&) = delete;
    TGHSSaetze& operator=(const TGHSSaetze&) = delete;

    // Appends an entry (sorted in place only while the table is sorted); ParamCount is counted
    // from the text.
    void Add(int group, const QString& code, const QString& text, const QString& hint1, const QString& hint2);
    // The entry with exactly this code, or none.
    const TGHSSatz* FindByCode(const QString& code) const;
    // A negative group: every code with its entry as the attached object; otherwise the codes
    // and entries of that group, in code order. The list is cleared first.
    void FillByGroup(TStrings& strings, int group) const;
    int Count() const { return FList.Count(); }
    const TGHSSatz* Items(int index) const { return FList.Items(index); }

    // The occurrences of "%s" in the text (the search goes on two characters after each hit).
    static int CountParams(const QString& text);

protected:
    TGHSSaetze();
    // Adds the constant entries of one kind unsorted, then sorts once.
    void Fill(int kind);

private:
    TSortList<TGHSSatz> FList;
    mutable TGHSSatz FKey;
};

class THSaetze : public TGHSSaetze {
public:
    THSaetze();
};

class TEUHSaetze : public TGHSSaetze {
public:
    TEUHSaetze();
};

class TPSaetze : public TGHSSaetze {
public:
    TPSaetze();
};

// The three tables, each made on first use and kept for the run.
const THSaetze& HSaetze();
const TEUHSaetze& EUHSaetze();
const TPSaetze& PSaetze();

// The entry of a code: looked up in the EUH table when the code begins with "E", in the H table
// for "H", in the P table for "P"; none for any other first character.
const TGHSSatz* FindStatement(const QString& code);

// The statement text with its placeholders filled from the arguments (arguments[1] fills the
// first "%s", arguments[0] is the code and is not used).
QString FillStatementText(const QString& text, const QStringList& parts);

// The text with every statement reference that can be expanded replaced by its filled text.
QString ExpandStatementRefs(const QString& text);

// The reference under the caret or the selection of a statement memo whose code begins with
// one of the letters ("HE" for the memo of H and EUH statements, "P" for that of P statements).
// selStart is the caret (characters before it), selLength the length of the selection. True
// with the 1-based start of the "[" and the length up to and including the "]".
bool FindStatementRefAtCaret(const QString& text, int selStart, int selLength, const QString& letters, int& start,
                             int& length);
