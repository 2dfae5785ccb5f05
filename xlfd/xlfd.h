// xlfd.h: one X Logical Font Description name, as fourteen fields and as
// merged text, with its defaults derived from a realised Windows font.
#pragma once
#include "win16.h"

// Selects the output file, its XLFD record, file-name letter and charset.
enum XLFD_CHARSET : short {
    XLFD_CHARSET_ALPHA = 0,    // codes 0 to 255, iso8859-1
    XLFD_CHARSET_HANKAKU = 1,  // codes 0 to 255, jisx0201.1976-0
    XLFD_CHARSET_ZENKAKU = 2   // 94 x 94 codes, jisx0208.1983-0
};

class XLFD {
public:
    char szXlfd[256];
    char szFoundry[64];
    char szFamily[64];
    char szWeight[32];
    char cSlant;
    char szSetWidth[32];
    char szAddStyle[32];
    short nPixelSize;
    short nPointSize;  // decipoints
    short nResolutionX;
    short nResolutionY;
    char cSpacing;
    short nAverageWidth;  // decipixels
    char szCharSetRegistry[32];
    char szCharSetEncoding[32];

    // Formats the fourteen fields into szXlfd; never writes past it (a name
    // that would be longer is cut at 255 characters). Returns the length.
    int Merge();
    // Parses szXlfd into the fields. 1 when the scan reached the average
    // width; 0 otherwise (text fields stored so far keep their new contents,
    // numeric fields stay). A field longer than its destination refuses the
    // name: nothing is ever written past a field.
    int Split();
    // 1 when the fields can go into a BDF file that its readers accept: no
    // control character in any text (it would break the line), a pixel
    // size, a SIZE (point size in whole points) and resolutions above 0.
    int bFitsBdf() const;

    // Fills every field but the resolutions from the realised font and the
    // caller's cell width, pixel height and spacing, then merges. The
    // resolutions must be set before; a vertical resolution of 0 gives the
    // point size 0.
    void MakeDefault(XLFD_CHARSET nCharSet, const LOGFONT* lplf, const TEXTMETRIC* lptm, int bFixed, int nCharWidth,
                     int nPixelHeight);
    void MakeDefaultFoundry();
    void MakeDefaultFamily(const LOGFONT* lplf);
    void MakeDefaultWeight(const TEXTMETRIC* lptm);
    void MakeDefaultSlant(const TEXTMETRIC* lptm);
    void MakeDefaultWidth();
    void MakeDefaultAddStyle();
    void MakeDefaultPixelSizeEtc(XLFD_CHARSET nCharSet, const TEXTMETRIC* lptm, int bFixed, int nCharWidth,
                                 int nPixelHeight);
    // Leaves registry and encoding unchanged for an unknown value.
    void MakeDefaultCharSet(XLFD_CHARSET nCharSet);
};
