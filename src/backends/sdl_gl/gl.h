#pragma once
// OpenGL 3.3 core entry points on the desktop; OpenGL ES 3.0 (WebGL2) in the browser, which has
// every call the renderer makes. Mesa's libGL exports every core function, so the prototypes are
// linked directly instead of going through a loader.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
