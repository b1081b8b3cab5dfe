// vantor-framework-demo: a program built the way the panel is, on the
// framework: the one application object below runs a property sheet whose
// pages bind their items by DDX_Control to classes that paint themselves
// and answer reflected messages. Interactive under X11 (DISPLAY set), or
// "--script FOLDER" to drive it headless into PNG screenshots.
#include "CDemoApp.h"

CDemoApp theApp;
