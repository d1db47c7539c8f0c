#pragma once
// The program's rich text editor. TCustomRichEdit2 exposes the control's character formats
// (TTextAttributes2: colour, back colour, face, character set, size, the seven styles bold,
// italic, underline, strike-out, dotted underline, subscript, superscript) and paragraph formats
// (TParaAttributes2: alignment with justify, numbering, indents in screen pixels), its text as a
// string list and its selection. TMyRichEdit, the control the dialogs place, reads and writes
// its whole content as one RTF text (the RTF the rich text drawing reads), brings a German
// context menu, types a soft hyphen for Ctrl with the minus key, sizes itself to a text width in
// millimetres and drives an attached tab ruler. DrawRichText draws RTF into a canvas for the
// dialogs' previews.
//
// Contract:
//   - Character format setters send only the attribute they change. Setting a face keeps its
//     first 31 characters and sets the character set to 2 in the same step. The colour
//     clWindowText stands for the automatic colour and clTransparent (0x10FFFFFF) for no back
//     colour, both ways.
//   - Indents are screen pixels: pixels = twips / 1440 x resolution and back, to the nearest
//     whole number.
//   - Numbering 1 (bullets) or 2 (numbers "1.", "2.", ...) raises a left indent below 360 twips
//     to 360 twips; numbering 0 sets the left indent to 0.
//   - A text that does not begin with "{\rtf" is loaded as plain text. A text beyond the length
//     limit fails with EReadError "Das Laden des Streams ist misslungen"; a failed conversion to
//     RTF with EWriteError "Das Speichern des Streams ist misslungen". Loading clears the undo
//     history.
//   - Ctrl with the minus key replaces the selection by a soft hyphen (U+00AD); OnKeyDown does
//     not see that key.
#include "drawing/ColorStuff.h"
#include "platform/richedit/RichEditCtrl.h"
#include "platform/vcl/Classes.h"
#include "text/RichEditRtf.h"

#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>

class QIODevice;

class TCustomRichEdit2;

// What the editor tells an attached tab ruler (the ruler is a control of its own, one layer up).
class IRichEditRuler {
public:
    virtual ~IRichEditRuler() = default;
    // The editor is being freed: the ruler lets go of it.
    virtual void EditorFreed() = 0;
    // The editor's client area is now this wide (pixels).
    virtual void EditorWidthChanged(int clientWidth) = 0;
    // The selection or the paragraph format changed: the ruler repaints at once.
    virtual void EditorSelectionChanged() = 0;
};

// The styles of a character format, in this order; a set has bit n for member n.
enum TRichStyle : int { rsBold, rsItalic, rsUnderline, rsStrikeOut, rsDottedUnderline, rsSubscript, rsSuperscript };
using TRichStyles = unsigned;
constexpr TRichStyles RichStyleBit(TRichStyle s)
{
    return 1u << unsigned(s);
}

// The attributes that are the same over the whole selection; bit n for member n.
enum TConsistentAttribute : int {
    caBold,
    caBackColor,
    caColor,
    caFace,
    caItalic,
    caSize,
    caStrikeOut,
    caSubscript,
    caSuperscript,
    caUnderline,
    caProtected
};
using TConsistentAttributes = unsigned;
enum TParaConsistentAttribute : int {
    pcaAlignment,
    pcaFirstIndent,
    pcaLeftIndent,
    pcaRightIndent,
    pcaNumbering,
    pcaTabStops
};

enum TRichAttributeKind : int { atSelected, atDefaultText };
enum TTextPitch : int { fpDefault, fpFixed, fpVariable };
// Paragraph alignments: 0 left, 1 right, 2 centre, 3 justify.
enum TRichAlignment : int { raLeft, raRight, raCenter, raJustify };

class TTextAttributes2 {
public:
    TTextAttributes2(TCustomRichEdit2* owner, TRichAttributeKind kind);

    TColor GetColor() const;
    void SetColor(TColor value);
    TColor GetBackColor() const;
    void SetBackColor(TColor value);
    QString GetName() const { return FFormat.FaceName; }
    void SetName(const QString& value);
    std::uint8_t GetCharset() const { return FFormat.CharSet; }
    void SetCharset(std::uint8_t value);
    int GetSize() const { return FFormat.Height / 20; }
    void SetSize(int points);
    TRichStyles GetStyle() const;
    void SetStyle(TRichStyles value);
    // Writes only the members of the set (underline and dotted underline as one attribute); the
    // others keep each character's own value.
    void SetStyle(TRichStyles value, TRichStyles members);
    TTextPitch GetPitch() const;
    // Sent without a mask bit: the control keeps its pitch.
    void SetPitch(TTextPitch value);
    TConsistentAttributes GetConsistentAttributes() const;
    // The record last read from the control.
    const TRichCharRecord& Format() const { return FFormat; }

    // From a font and its colour: colour, name, character set, size, pitch, then one style
    // write of bold, italic, strike-out and underline.
    void AssignFont(const QFont& font, TColor color);
    // From another one: colour, name, character set, style, pitch, size.
    void Assign(const TTextAttributes2& source);
    // To a font: colour, name, size and bold, italic, strike-out, underline of the styles.
    void AssignToFont(QFont& font, TColor& color) const;
    // To another one: colour, name, character set, style, pitch (no size).
    void AssignTo(TTextAttributes2& target) const;

    // Reads the control's format into the copy.
    void Refresh();

private:
    void Send(const TRichCharRecord& format);

    TCustomRichEdit2* FOwner;
    TRichAttributeKind FKind;
    TRichCharRecord FFormat;
};

class TParaAttributes2 {
public:
    explicit TParaAttributes2(TCustomRichEdit2* owner);

    TRichAlignment GetAlignment() const;
    void SetAlignment(TRichAlignment value);
    int GetNumbering() const { return FFormat.Numbering & 0xFF; }
    void SetNumbering(int value);
    // Pixels.
    int GetFirstIndent() const;
    void SetFirstIndent(int value);
    int GetLeftIndent() const;
    void SetLeftIndent(int value);
    int GetRightIndent() const;
    void SetRightIndent(int value);
    TConsistentAttributes GetConsistentAttributes() const;
    const TRichParaRecord& Format() const { return FFormat; }

    void Refresh();

private:
    void Send(const TRichParaRecord& format);

    TCustomRichEdit2* FOwner;
    TRichParaRecord FFormat;
};

// The text of a rich edit as a list of its paragraphs.
class TRichEditStrings : public TStrings {
public:
    explicit TRichEditStrings(TCustomRichEdit2* control) : FControl(control) {}

    // The paragraphs, less a last empty one.
    int Count() const override;
    QString Get(int index) const override;
    void Put(int index, const QString& text) override;
    void* GetObject(int) const override { return nullptr; }
    void PutObject(int, void*) override {}
    void Clear() override;
    void InsertObject(int index, const QString& text, void* object) override;
    void Delete(int index) override;
    void BeginUpdate() override;
    void EndUpdate() override;

    // The whole text with a line feed between paragraphs; setting it replaces the text.
    QString Text() const;
    void SetText(const QString& text);

    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool value) { FPlainText = value; }
    // As RTF, or as text with PlainText (lone line feeds become CR LF).
    void LoadFromStream(QIODevice& stream);
    void SaveToStream(QIODevice& stream) const;
    void LoadFromFile(const QString& fileName);
    // Written through a temporary file.
    void SaveToFile(const QString& fileName) const;

private:
    TCustomRichEdit2* FControl;
    bool FPlainText = false;
    int FUpdates = 0;
};

class TCustomRichEdit2 : public TRichEditCtrl {
    Q_OBJECT
public:
    explicit TCustomRichEdit2(QWidget* parent = nullptr);
    ~TCustomRichEdit2() override;

    TTextAttributes2& GetSelAttributes();
    TTextAttributes2& GetDefAttributes();
    TParaAttributes2& GetParagraph();
    TRichEditStrings& Lines() { return *FLines; }
    const TRichEditStrings& Lines() const { return *FLines; }
    int ScreenResolution() const { return Resolution(); }

    int GetSelStart() const { return SelStart(); }
    // Collapses the selection there.
    void SetSelStart(int value);
    int GetSelLength() const { return SelEnd() - SelStart(); }
    // From the present start; the caret is scrolled into view.
    void SetSelLength(int value);
    QString GetSelText() const;
    // Copies at most size - 1 characters of the selected text and a terminating null; the count.
    int GetSelTextBuf(QChar* buffer, int size) const;
    void SetMaxLength(int value) { SetTextLimit(value); }
    int MaxLength() const { return TextLimit(); }
    // Empties the text and resets the modified flag.
    void ClearText();

    // Reads the content as RTF (or plain text) from text; throws EReadError on failure.
    void LoadRTFOrText(const QString& text, bool plainText);
    // The content as RTF (or plain text); throws EWriteError on failure.
    QString SaveRTFOrText(bool plainText) const;

    virtual void RequestSize(const QRect& rect);
    virtual void SelectionChange();
    virtual bool ProtectChange(int startPos, int endPos);
    virtual bool SaveClipboard(int numObjects, int numChars);

    std::function<void(QObject* sender, const QRect& rect)> OnResizeRequest;
    std::function<void(QObject* sender)> OnSelectionChange;
    std::function<void(QObject* sender, int startPos, int endPos, bool& allowChange)> OnProtectChange;
    std::function<void(QObject* sender, int numObjects, int numChars, bool& saveClipboard)> OnSaveClipboard;
    // A key handler that sets the key to 0 swallows it.
    std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<TTextAttributes2> FSelAttributes;
    std::unique_ptr<TTextAttributes2> FDefAttributes;
    std::unique_ptr<TParaAttributes2> FParagraph;
    std::unique_ptr<TRichEditStrings> FLines;
    QFont FDefaultFont;
    // The tables of the last RTF text read, kept for writing.
    TRTFTables FTables;
};

class TMyRichEdit : public TCustomRichEdit2 {
    Q_OBJECT
public:
    explicit TMyRichEdit(QWidget* parent = nullptr);
    ~TMyRichEdit() override;

    QString GetRTFText() const;
    void SetRTFText(const QString& text);
    // Sizes the control to a text width in millimetres and passes it to the ruler.
    void SetTextWidth(double millimetres);
    void SetTransparent(bool value);
    bool Transparent() const { return FTransparent; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
    // PopupMenu, or the default German menu.
    QMenu* GetPopupMenu() const;
    QMenu* DefaultPopupMenu() const { return FDefaultPopup.get(); }
    // Enables the default menu's items for the state of the control.
    void UpdateDefaultPopup();
    // The width of the client area (the text and a pixel either side).
    int ClientWidth() const;

    // The attached ruler (set and cleared by the ruler).
    IRichEditRuler* Ruler() const { return FRuler; }
    void SetRuler(IRichEditRuler* ruler) { FRuler = ruler; }

    void SelectionChange() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildDefaultPopup();

    std::unique_ptr<QMenu> FDefaultPopup;
    QPointer<QMenu> FPopupMenu;
    IRichEditRuler* FRuler = nullptr;
    bool FTransparent = false;
};

// The process-wide hidden editor of the previews (made on first use), and its end.
TMyRichEdit& SharedRichEdit();
void FreeSharedRichEdit();

// Draws the text (RTF, or plain text) into rect (pixels of the canvas) and answers the height of
// the drawn text: with resolution 0 in the canvas's pixels, else in units of 1/resolution inch
// (rect is then given in those units too). Vertical alignment 0 top, 1 centre, 2 bottom.
int DrawRichText(QPainter& canvas, const QString& text, const QRect& rect, int resolution, int alignment);
