#pragma once
// The sounds the controls give for a refused value: each kind stands for one of the desktop's
// message sounds (warning, error, information, question). The sounds go through one procedure
// variable, so that the start-up can choose how they are played and tests can count them; by
// default every kind is the desktop's beep.
enum TSoundType : int { sndNone, sndWarning, sndError, sndInformation, sndConfirmation };

using TMessageSoundProc = void (*)(TSoundType sound);

// Plays a sound; never called with sndNone. Never nullptr.
extern TMessageSoundProc MessageSoundProc;

// The desktop's beep, whatever the kind.
void DefaultMessageSound(TSoundType sound);

// Gives the sound of the kind through MessageSoundProc; sndNone and values outside the kinds
// give nothing.
void PlayMessageSound(TSoundType sound);
