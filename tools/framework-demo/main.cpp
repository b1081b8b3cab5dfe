// vantor-framework-demo: a program built the way the panel is, on the
// framework: the one application object below, a main window with pages
// whose items are bound by DDX_Control to classes that paint themselves
// and answer reflected messages. Interactive under X11 (DISPLAY set), or
// "--script FOLDER" to drive it headless into PNG screenshots.
#include "CDemoApp.h"

CDemoApp theApp;
