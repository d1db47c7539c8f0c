#pragma once
// The progress window of backups and restores: the copy-files animation, a smooth progress bar
// and the two lines "Quelle:" and "Ziel:". A backup shows the archive as target (grey) and each
// file being packed as source; a restore the archive as source (grey) and each file being
// unpacked as target. The animation runs while the window is shown and not paused.
#include <QWidget>

class IProgressBar;
class QLabel;
class TWin7Animate;

class TFrmBackupCopy : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBackupCopy(QWidget* parent = nullptr);
    ~TFrmBackupCopy() override;

    // Shows the window for a backup into target, or a restore from source; lets the message
    // loop run once.
    void ShowBackup(const QString& target);
    void ShowRestore(const QString& source);
    // Shows the window again as it was (after a question hid it).
    void ShowAgain();
    // The file now being packed or unpacked.
    void SetMember(const QString& path);
    void SetPercent(int percent);
    // Stops the animation while the user is asked something, and runs it again.
    void PauseAnimation(bool pause);

    bool IsBackup() const { return FBackup; }
    int Percent() const { return FPercent; }
    QLabel* SourceText() const { return FSource; }
    QLabel* TargetText() const { return FTarget; }
    TWin7Animate* Animation() const { return FAnimate; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Present(bool backup, const QString& archive);

    TWin7Animate* FAnimate = nullptr;
    IProgressBar* FBar = nullptr;
    QWidget* FBarWidget = nullptr;
    QLabel* FSource = nullptr;
    QLabel* FTarget = nullptr;
    bool FBackup = true;
    bool FPaused = false;
    int FPercent = 0;
};
