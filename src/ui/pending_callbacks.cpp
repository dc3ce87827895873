// Empty stand-ins for the callbacks of pending_callbacks.h; see there.
#include "ui/pending_callbacks.h"

