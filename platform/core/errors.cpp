/*
 * Stores the message and a UTF-8 copy for what().
 */
#include "errors.h"

EPlatformError::EPlatformError(QString message)
    : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
