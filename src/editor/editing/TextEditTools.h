#pragma once
// The tool windows of the text editing modes (the text path editor and the text rectangle
// editor) as the main window reaches them. The windows lie above the editor: the dialogs set
// these procedure variables at the program's start and clear them at its end. Without them a
// mode runs without a window.
//
// The main window shows the window of a mode for the current field with a host: what it lends
// the window. The window ends the mode through Finished: accepted after "Übernehmen" (the
// changes stay), not accepted after "Verwerfen" (the window has put its saved state back).
#include <QPoint>

#include <functional>

class QWidget;
class TFeldBasis;

struct TTextEditToolHost {
    // The main window: the tool window is placed at (412, 0) of its client area.
    QWidget* Owner = nullptr;
    std::function<void()> Repaint;
    // A mode button of the window went down or up: the layout window's cursor follows at once.
    std::function<void()> ModeChanged;
    std::function<void(bool accepted)> Finished;
};

struct TTextEditTools {
    // Shows the window of the mode (text path or text rectangle) for the field.
    std::function<void(bool textPath, TFeldBasis& field, const TTextEditToolHost& host)> Show;
    // Ends the shown window as "Übernehmen" would (the main window ends the mode itself).
    std::function<void()> Accept;
    // The add and delete modes of the text path editor.
    std::function<void(bool& add, bool& remove)> PathModes;
    // A press on the layout window was taken by the path (a point added or deleted, or the try
    // of it): the window ends its mode and shows the new point count.
    std::function<void()> PathPressed;
};

// The procedure variables, empty until the dialogs set them.
TTextEditTools& TextEditToolHooks();
