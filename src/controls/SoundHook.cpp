/*
 * Drops sound values outside the known kinds, then calls the installed procedure, or the beep when
 * none is set.
 */
#include "controls/SoundHook.h"

#include <QApplication>

TMessageSoundProc MessageSoundProc = DefaultMessageSound;

void DefaultMessageSound(TSoundType)
{
    QApplication::beep();
}

void PlayMessageSound(TSoundType sound)
{
    if (sound <= sndNone || sound > sndConfirmation)
        return;
    (MessageSoundProc ? MessageSoundProc : DefaultMessageSound)(sound);
}
