// Resource ids, shared by nuppel.rc and the code (so plain macros).
#pragma once

// The program icon: the lowest id, so the shell shows it for the file too.
#define idi_nuppel 1

// The pictures, GIF files as RCDATA.
#define idr_pic1 101
#define idr_pic2 102
#define idr_pic3 103
#define idr_pic4 104
#define idr_portrait0 111
#define idr_portrait1 112
#define idr_portrait2 113
#define idr_portrait3 114
