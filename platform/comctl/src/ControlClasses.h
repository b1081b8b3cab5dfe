// The window classes of this module, one registration function per control,
// called when the module loads and by InitCommonControls[Ex].
#pragma once

namespace platform::comctl {

bool RegisterTrackBar();
bool RegisterProgressBar();
bool RegisterUpDown();
bool RegisterTabControl();
bool RegisterToolTip();
bool RegisterListView();

} // namespace platform::comctl
