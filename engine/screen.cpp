// Gives the screen base its meta-object: moc runs on a header beside a source of its name.
#include "screen.h"
