// What the headers of a GuiInt built with the debug runtime record in each
// object compiled against them.
#pragma detect_mismatch("GuiInt_RuntimeLibrary", "/MDd")
#pragma detect_mismatch("GuiInt_ITERATOR_DEBUG_LEVEL", "2")

int otherBuildObject = 0;
