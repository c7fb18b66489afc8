// The ids of the program's resources (kavex.rc), for the resource compiler
// and the code alike.
#ifndef KAVEX_RESOURCE_IDS_H
#define KAVEX_RESOURCE_IDS_H

// The program's icon: the one Explorer shows for kavex.exe (its first), the
// window's caption, the about box.
#define IDI_KAVEX 1

#endif
