#include "frontend/messagebox.h"

// The message box arrives with the front end.
void showPause() {}
