/*
 * Keeps each message as QString and as UTF-8 bytes, which what() points into.
 */
#include "base/Exceptions.h"

#include <utility>

Exception::Exception(QString message)
    : fMessage(std::move(message))
    , fUtf8(fMessage.toUtf8())
{
}
