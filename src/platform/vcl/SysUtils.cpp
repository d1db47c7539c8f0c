/*
 * Keeps a UTF-8 copy whose buffer what() can return.
 */
#include "platform/vcl/SysUtils.h"

Exception::Exception(const QString& message) : FMessage(message), FUtf8(message.toUtf8())
{
}
