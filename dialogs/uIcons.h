#pragma once

#include <QIcon>

// The program's image list: command icons and the two parties' icons, by index.
enum ColorIconIndex {
    iconExport = 0,
    iconCreate = 1,
    iconOpen = 2,
    iconSaveAs = 3,
    iconClose = 4,
    iconExit = 5,
    iconPropertyList = 6,
    iconFirstPart = 7,  // the husband
    iconSecondPart = 8, // the wife
    iconClaim = 9,
    iconSettings = 10,
    iconAbout = 11,
    iconUnallocated = 12,
    iconAdd = 13,
    iconEdit = 14,
    iconDelete = 15,
};

// Scalable icons, sharp at any device pixel ratio.
QIcon ColorIcon(int index);
