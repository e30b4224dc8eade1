// Put first on the include path of the portable libraries, so that an
// #include <windows.h> in them stops the build on every compiler, the cross
// and the Windows builds included, where the real header would be found.
#error "portable code: <windows.h> belongs in platform/win32/"
