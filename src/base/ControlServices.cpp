/*
 * Gives the three factory pointers their single definition; callers need them filled before use.
 */
#include "base/ControlServices.h"

IImgButton* (*CreateImgButton)(QWidget* parent) = nullptr;
IProgressBar* (*CreateProgressBar)(QWidget* parent) = nullptr;
IImageList* (*CreateResourceImageList)(QObject* owner, int width, int height, const QString& prefix,
                                       int last) = nullptr;
